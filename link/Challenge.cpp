/*
 * Fills the 25-byte challenge with a length byte, 16 random bytes, the clock, two zero bytes and a
 * CRC over the middle 22 bytes. Randomness and time come from the sources passed in; the system
 * pair uses getrandom and time().
 */
#include "link/Challenge.h"

#include "link/Crc16.h"

#include <sys/random.h>

#include <cerrno>
#include <ctime>

namespace {

bool ReadSystemRandom(uint8_t* bytes, std::size_t count)
{
    std::size_t filled = 0;
    while (filled < count) {
        // getrandom may return fewer bytes than asked, so the loop continues from where it
        // stopped; an interrupted call is retried and any other error fails.
        const ssize_t got = getrandom(bytes + filled, count - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        filled += static_cast<std::size_t>(got);
    }
    return true;
}

int32_t ReadWallClock()
{
    // Truncated to 32 bits; the cast to uint32_t in BuildChallenge keeps the bit pattern for the
    // big-endian bytes.
    return static_cast<int32_t>(std::time(nullptr));
}

} // namespace

const ChallengeSources& SystemChallengeSources()
{
    // Built on the first call; every later call returns the same object.
    static const ChallengeSources sources{ReadSystemRandom, ReadWallClock};
    return sources;
}

bool BuildChallenge(uint8_t out[kChallengeSize], const ChallengeSources& sources)
{
    out[0] = kChallengeSize - 1;
    // The 16 bytes fill both 8-byte halves, at offsets 1 and 9; on failure, out is left partly
    // written.
    if (!sources.random(out + 1, 16))
        return false;

    const uint32_t now = static_cast<uint32_t>(sources.clock());
    out[17] = static_cast<uint8_t>(now >> 24);
    out[18] = static_cast<uint8_t>(now >> 16);
    out[19] = static_cast<uint8_t>(now >> 8);
    out[20] = static_cast<uint8_t>(now);
    out[21] = 0;
    out[22] = 0;

    // Covers offsets 1 to 22, so neither the length byte nor the CRC field itself is included.
    const uint16_t crc = Crc16(out + 1, 22);
    out[23] = static_cast<uint8_t>(crc >> 8);
    out[24] = static_cast<uint8_t>(crc);
    return true;
}
