/*
 * Checks Crc16 against fixed CRC-16/XMODEM check values, including empty and all-zero input. It
 * also checks that feeding Crc16Update one byte at a time, starting from 0, ends on the same value
 * as the whole-buffer call.
 */
#include "link/Crc16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CrcCase
{
    const char* why;
    std::string bytes;
    uint16_t expected;
};

// Check values of CRC-16/XMODEM (also what Python's binascii.crc_hqx(data, 0) gives).
const CrcCase kCrcCases[] = {
    {"empty sequence starts and stays at 0", "", 0x0000},
    {"three letters", "abc", 0x9DD6},
    {"standard check value", "123456789", 0x31C3},
    {"a single zero byte leaves 0", std::string(1, '\0'), 0x0000},
    {"the data packet body of the example batch", std::string("\x00\x01\x02\x03", 4), 0x6131},
};

TEST(Crc16, KnownValues)
{
    for (const CrcCase& c : kCrcCases) {
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(Crc16(data, static_cast<uint32_t>(c.bytes.size())), c.expected) << c.why;
    }
}

TEST(Crc16, UpdateByteByByteEqualsWholeBuffer)
{
    const std::string text = "123456789";
    // Starting at 0 matches what the whole-buffer cases imply, since the empty case shows that
    // Crc16 of nothing is 0.
    uint16_t crc = 0;
    for (char ch : text)
        crc = Crc16Update(crc, static_cast<uint8_t>(ch));
    EXPECT_EQ(crc, 0x31C3);
}

} // namespace
