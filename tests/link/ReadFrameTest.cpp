/*
 * Feeds ReadFrame byte streams through a callable source and checks its result, the body it stores
 * and how many bytes it consumed. The cases set out the rules. A length byte is followed by that
 * many body bytes, and 7D escapes the next byte by XOR with 0x20. A raw 7E ends the frame with a
 * lone flag as body, and three plus signs mean a hang-up. A frame that cannot fit in the given
 * room is refused.
 */
#include "link/Frame.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// A byte source over a fixed stream; fails once the stream is used up.
struct StreamSource
{
    const Bytes& stream;
    size_t pos = 0;
    // Returns false at the end of the stream, so ReadFrame sees a source failure instead of
    // reading past the data; pos doubles as the count of bytes consumed.
    bool operator()(uint8_t* byte)
    {
        if (pos == stream.size())
            return false;
        *byte = stream[pos++];
        return true;
    }
};

struct FrameCase
{
    const char* why;
    Bytes stream;
    uint8_t room;
    bool ok;
    Bytes body;   // expected body (length = size) when ok
    size_t used;  // bytes taken from the stream
};

Bytes Repeat(uint8_t byte, size_t count) { return Bytes(count, byte); }

Bytes Concat(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::vector<FrameCase>& Cases()
{
    // Built once and kept static. For example, in the length-0 case a zero length is never
    // reached, so with room 255 ReadFrame takes the length byte plus 255 body bytes and fails at
    // 256. In the escaped-length case, 7D 5D decodes to 0x7D, then 0x7D body bytes follow, 2 +
    // 0x7D in all.
    static const std::vector<FrameCase> cases = {
        {"plain data frame", {0x04, 0x00, 0x01, 0x02, 0x03, 0x99}, 255, true, {0x00, 0x01, 0x02, 0x03}, 5},
        {"CRC packet", {0x03, 0x01, 0x61, 0x31}, 255, true, {0x01, 0x61, 0x31}, 4},
        {"escaped 7E and 7D in the body", {0x03, 0x00, 0x7D, 0x5E, 0x7D, 0x5D}, 255, true, {0x00, 0x7E, 0x7D}, 6},
        {"escaped length byte", Concat({0x7D, 0x5D}, Concat({0x00}, Repeat(0x11, 0x7C))), 255, true,
         Concat({0x00}, Repeat(0x11, 0x7C)), 2 + 0x7D},
        {"7E mid-frame gives a flag at once", {0x04, 0x00, 0x01, 0x7E, 0x02}, 255, true, {0x7E}, 4},
        {"7D then 7E is a flag, not a data byte", {0x02, 0x00, 0x7D, 0x7E}, 255, true, {0x7E}, 4},
        {"bare flag", {0x7E}, 255, true, {0x7E}, 1},
        {"bare +++ is a hang-up at the third plus", {0x2B, 0x2B, 0x2B, 0x2B}, 255, true, {0x2B, 0x2B, 0x2B}, 3},
        {"framed +++ is a hang-up", {0x03, 0x2B, 0x2B, 0x2B}, 255, true, {0x2B, 0x2B, 0x2B}, 4},
        {"plus signs after another length byte are body bytes", {0x04, 0x2B, 0x2B, 0x2B, 0x2B}, 255, true,
         {0x2B, 0x2B, 0x2B, 0x2B}, 5},
        {"length 0 never completes: fails after room body bytes", Repeat(0x00, 300), 255, false, {}, 256},
        {"frame longer than room fails", Concat({0x10}, Repeat(0x00, 20)), 8, false, {}, 9},
        {"frame exactly room long", Concat({0x08}, Repeat(0x05, 8)), 8, true, Repeat(0x05, 8), 9},
        {"room below 3 fails without reading", {0x01, 0x00}, 2, false, {}, 0},
        {"source fails mid-frame", {0x04, 0x00, 0x01}, 255, false, {}, 3},
        {"source fails at once", {}, 255, false, {}, 0},
        {"length 254 is the largest storable frame", Concat({0xFE}, Repeat(0x00, 254)), 255, true, Repeat(0x00, 254),
         255},
        {"length 255 has no stored form: refused at its length byte", Concat({0xFF}, Repeat(0x00, 255)), 255, false,
         {}, 1},
        {"escaped length 255 is refused too", Concat({0x7D, 0xDF}, Repeat(0x00, 255)), 255, false, {}, 2},
    };
    return cases;
}

TEST(ReadFrame, StreamsToResults)
{
    for (const FrameCase& c : Cases()) {
        StreamSource source{c.stream};
        // 256 bytes hold any body up to room 255, and the zero fill gives every case the same
        // starting contents.
        uint8_t body[256] = {};
        uint8_t length = 0;
        const bool ok = ReadFrame(source, body, &length, c.room);
        EXPECT_EQ(ok, c.ok) << c.why;
        EXPECT_EQ(source.pos, c.used) << c.why;
        // The body is compared only when both sides agree on success; a mismatch in ok has already
        // been reported above.
        if (ok && c.ok) {
            EXPECT_EQ(Bytes(body, body + length), c.body) << c.why;
        }
    }
}

TEST(ReadFrame, NeverWritesPastRoom)
{
    // Room 10 inside a larger buffer: the bytes after it stay untouched.
    Bytes stream = Concat({0x00}, Repeat(0xAA, 50));
    StreamSource source{stream};
    uint8_t body[32];
    // 0x55 marks every byte; after the failed read with room 10, indexes 10 to 31 must still hold
    // it, which shows writes stop at room.
    std::fill(std::begin(body), std::end(body), 0x55);
    uint8_t length = 0;
    EXPECT_FALSE(ReadFrame(source, body, &length, 10));
    for (size_t i = 10; i < sizeof body; ++i)
        EXPECT_EQ(body[i], 0x55) << "byte " << i;
}

} // namespace
