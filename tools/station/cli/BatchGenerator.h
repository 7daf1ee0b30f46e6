#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// One batch as a station sends it: the bodies of its data packets (type byte 0
// first), and how much they carry.
struct GeneratedBatch
{
    std::vector<std::vector<uint8_t>> bodies;
    std::size_t measureCount = 0;
    std::size_t valueCount = 0; // values the server decodes from the measures
};

// Makes the batches of one station from realistic readings of all thirty
// sensor types. A station reads every sensor once a round, a round a minute,
// and calls in with its latest rounds: each data packet is one record holding
// one chunk with one round, the batch's last round stamped with the time of
// the call and the earlier ones a minute apart before it. A round that does
// not fit in one record goes on in the next packet.
class BatchGenerator
{
public:
    static constexpr uint32_t kRoundSeconds = 60;

    explicit BatchGenerator(uint16_t stationId);

    // A batch of packetCount data packets; `now` is the time of the call
    // (UNIX seconds).
    GeneratedBatch Make(unsigned packetCount, uint32_t now);

private:
    uint16_t mStationId;
    std::size_t mNextSample = 0; // where an unfinished round goes on
};
