/*
 * Checks the block BuildChallenge fills in. Byte 0 holds 24 and bytes 1 to 16 hold random bytes.
 * Bytes 17 to 20 hold the clock as a signed 32-bit value, high byte first, and two zero bytes
 * follow. Bytes 23 and 24 hold a CRC-16 over bytes 1 to 22, also high byte first. PinnedSources
 * fixes both inputs so the layout can be compared byte by byte; the other tests use the default
 * sources or a random source that fails.
 */
#include "link/Challenge.h"
#include "link/Crc16.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Builds sources whose random part fills every requested byte with fill and whose clock always
// returns now, so the output is fully determined.
ChallengeSources PinnedSources(int32_t now, uint8_t fill)
{
    return ChallengeSources{[fill](uint8_t* bytes, std::size_t count) {
                                std::memset(bytes, fill, count);
                                return true;
                            },
                            [now] { return now; }};
}

TEST(Challenge, LayoutWithPinnedClockAndRandom)
{
    uint8_t challenge[kChallengeSize];
    ASSERT_TRUE(BuildChallenge(challenge, PinnedSources(1400000000, 0x11)));

    EXPECT_EQ(challenge[0], 24);
    for (int i = 1; i <= 16; ++i)
        EXPECT_EQ(challenge[i], 0x11) << "byte " << i;
    // 1400000000 = 2014-05-13 16:53:20 UTC
    EXPECT_EQ(challenge[17], 0x53);
    // Together with byte 17 this reads 0x53724E00, which is 1400000000 written high byte first.
    EXPECT_EQ(challenge[18], 0x72);
    EXPECT_EQ(challenge[19], 0x4E);
    EXPECT_EQ(challenge[20], 0x00);
    EXPECT_EQ(challenge[21], 0);
    EXPECT_EQ(challenge[22], 0);
    // CRC of bytes 1-22, worked out with binascii.crc_hqx.
    EXPECT_EQ(challenge[23], 0x96);
    EXPECT_EQ(challenge[24], 0xA6);
}

TEST(Challenge, NegativeClockIsSentAsSigned32Bits)
{
    uint8_t challenge[kChallengeSize];
    ASSERT_TRUE(BuildChallenge(challenge, PinnedSources(-2, 0)));
    EXPECT_EQ(challenge[17], 0xFF);
    EXPECT_EQ(challenge[18], 0xFF);
    EXPECT_EQ(challenge[19], 0xFF);
    EXPECT_EQ(challenge[20], 0xFE);
    // The stored CRC is read back high byte first and must equal Crc16 over bytes 1 to 22,
    // whatever the sign of the clock.
    EXPECT_EQ(Crc16(challenge + 1, 22), challenge[23] << 8 | challenge[24]);
}

TEST(Challenge, SystemSourceDrawsFreshHalvesEveryTime)
{
    uint8_t first[kChallengeSize];
    uint8_t second[kChallengeSize];
    ASSERT_TRUE(BuildChallenge(first));
    ASSERT_TRUE(BuildChallenge(second));
    // Sixteen random bytes from two calls match only with negligible chance, so equal halves would
    // mean the system source repeated itself.
    EXPECT_NE(std::memcmp(first + 1, second + 1, 16), 0);
    for (const uint8_t* c : {first, second})
        EXPECT_EQ(Crc16(c + 1, 22), c[23] << 8 | c[24]);
}

TEST(Challenge, FailingRandomSourceFailsTheChallenge)
{
    // A random source that reports failure must make BuildChallenge return false, even though the
    // clock still works.
    ChallengeSources broken{[](uint8_t*, std::size_t) { return false; }, [] { return int32_t{1400000000}; }};
    uint8_t challenge[kChallengeSize];
    EXPECT_FALSE(BuildChallenge(challenge, broken));
}

} // namespace
