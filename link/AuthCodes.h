#pragma once

#include <cstdint>

// A station proves it holds the link key by answering each 8-byte half of the
// challenge with a CRC-16 over the key's 16 characters interleaved with the
// half's 16 upper-case hex digits: K0 X0 K1 X1 ... K15 X15.

constexpr unsigned kLinkKeyLength = 16;

// The code of one half.
uint16_t ComputeAuthCode(const char key[kLinkKeyLength], const uint8_t half[8]);

// True when both received codes (big-endian) equal the codes computed from the
// key and the two halves of the challenge that was sent.
bool CheckAuthCodes(const char key[kLinkKeyLength], const uint8_t firstHalf[8], const uint8_t secondHalf[8],
                    const uint8_t code1[2], const uint8_t code2[2]);
