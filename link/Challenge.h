#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// The 25-byte challenge the server sends right after the greeting:
//
//   offset size
//      0    1   count of the bytes that follow: 24
//      1    8   random bytes, input of authentication code 1
//      9    8   random bytes, input of authentication code 2
//     17    4   server clock, signed 32-bit UNIX seconds, big-endian
//               (stations set their own clock from it)
//     21    2   reserved, 0
//     23    2   CRC-16 of bytes 1-22, big-endian
constexpr std::size_t kChallengeSize = 25;

// Where a challenge takes its randomness and its time; tests pin both.
struct ChallengeSources
{
    // Fills the buffer with cryptographically secure random bytes; false on failure.
    std::function<bool(uint8_t* bytes, std::size_t count)> random;
    // Current UNIX time in seconds.
    std::function<int32_t()> clock;
};

// The operating system's secure random source (getrandom) and the wall clock.
const ChallengeSources& SystemChallengeSources();

// Fills out with a fresh challenge. False, with out unusable, when the random
// source fails: a predictable challenge is never sent.
bool BuildChallenge(uint8_t out[kChallengeSize], const ChallengeSources& sources = SystemChallengeSources());
