#pragma once

// Hand-made data packet bytes for the decoder's tests, written field by field
// so that each test shows the layout it feeds in.

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace recordbytes {

using Bytes = std::vector<uint8_t>;

inline Bytes Cat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// [L][0: data packet][1: measures][unused][station][chunks], L counting itself.
inline Bytes Record(uint16_t station, const Bytes& chunks)
{
    const Bytes header = {static_cast<uint8_t>(6 + chunks.size()), 0x00, 0x01, 0x00,
                          static_cast<uint8_t>(station >> 8), static_cast<uint8_t>(station & 0xFF)};
    return Cat({header, chunks});
}

inline Bytes FirstChunk(uint32_t timestamp, const Bytes& measures)
{
    const Bytes header = {static_cast<uint8_t>(timestamp >> 24), static_cast<uint8_t>(timestamp >> 16),
                          static_cast<uint8_t>(timestamp >> 8), static_cast<uint8_t>(timestamp),
                          static_cast<uint8_t>(measures.size())};
    return Cat({header, measures});
}

inline Bytes LaterChunk(uint8_t delta, const Bytes& measures)
{
    return Cat({{delta, static_cast<uint8_t>(measures.size())}, measures});
}

// A Counter measure (SID 108, short form with two-byte SID): its value is n.
inline Bytes CounterMeasure(uint16_t n)
{
    return {0x6C, 0x6C, static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n & 0xFF)};
}

// A record of one Counter measure: the decoder's neighbours in many tests.
inline Bytes CounterRecord(uint16_t station, uint32_t timestamp, uint16_t n)
{
    return Record(station, FirstChunk(timestamp, CounterMeasure(n)));
}

} // namespace recordbytes
