/*
 * Checks a station's answer to the challenge. ComputeAuthCode runs one CRC-16, starting from 0,
 * over 32 characters that alternate a key character with a hex digit of the half, high nibble
 * before low. CheckAuthCodes compares both computed codes with the received ones, read big-endian.
 */
#include "link/AuthCodes.h"

#include "link/Crc16.h"

uint16_t ComputeAuthCode(const char key[kLinkKeyLength], const uint8_t half[8])
{
    static const char kHexDigits[] = "0123456789ABCDEF";
    uint16_t crc = 0;
    for (unsigned i = 0; i < 8; ++i) {
        crc = Crc16Update(crc, static_cast<uint8_t>(key[2 * i]));
        // For a half byte of 0x3A, key[2i] is followed by '3', then key[2i+1], then 'A'.
        crc = Crc16Update(crc, static_cast<uint8_t>(kHexDigits[half[i] >> 4]));
        crc = Crc16Update(crc, static_cast<uint8_t>(key[2 * i + 1]));
        crc = Crc16Update(crc, static_cast<uint8_t>(kHexDigits[half[i] & 0x0F]));
    }
    return crc;
}

bool CheckAuthCodes(const char key[kLinkKeyLength], const uint8_t firstHalf[8], const uint8_t secondHalf[8],
                    const uint8_t code1[2], const uint8_t code2[2])
{
    const uint16_t expected1 = ComputeAuthCode(key, firstHalf);
    const uint16_t expected2 = ComputeAuthCode(key, secondHalf);
    const uint16_t received1 = static_cast<uint16_t>(code1[0] << 8 | code1[1]);
    const uint16_t received2 = static_cast<uint16_t>(code2[0] << 8 | code2[1]);
    // Both are compared every time, so the reply time does not tell which half was wrong.
    const bool firstMatches = expected1 == received1;
    const bool secondMatches = expected2 == received2;
    // Bitwise & rather than && evaluates both comparisons on every call.
    return firstMatches & secondMatches;
}
