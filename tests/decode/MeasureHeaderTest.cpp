// The four measure header forms, and headers or data cut by the end of a chunk.

#include "decode/MeasureHeader.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// When fits is false, the remaining fields are left at zero and are never compared.
struct HeaderCase
{
    const char* name;
    // Holds only the bytes up to the chunk's end, so ReadMeasureHeader has no bytes beyond them
    // that it could use.
    std::vector<uint8_t> bytes; // everything up to the chunk's end
    bool fits;
    unsigned sid;
    unsigned index;
    std::size_t headerSize;
    std::size_t dataLength;
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const HeaderCase& c, std::ostream* os)
{
    *os << c.name;
}

// Example: 0x89 0x35 reads as SID 9 and index 3, with a two-byte header and six data bytes. Every
// row in the second group cuts either the header or the data by at least one byte, and each of
// these must be refused.
const HeaderCase kCases[] = {
    {"ShortOneByteSid", {0x05, 0x01, 0x02}, true, 5, 0, 1, 2},
    {"ShortHighestOneByteSid", {0x6B, 0x01, 0x02}, true, 107, 0, 1, 2},
    {"ShortTwoByteSidOfAOneByteSid", {0x6C, 0x05, 0x01, 0x02}, true, 5, 0, 2, 2},
    {"ShortTwoByteSidHighest", {0x7F, 0xFF, 0x01, 0x02}, true, 5119, 0, 2, 2},
    {"ExtendedLowest", {0x80, 0x00, 0x01}, true, 0, 0, 2, 1},
    {"ExtendedSid9Index3Length6", {0x89, 0x35, 1, 2, 3, 4, 5, 6}, true, 9, 3, 2, 6},
    {"ExtendedHighest", {0xEB, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, true, 107, 15, 2, 16},
    {"ExtendedTwoByteSid137Index2Length2", {0xEC, 0x89, 0x21, 0x01, 0x02}, true, 137, 2, 3, 2},
    {"ExtendedTwoByteSidHighest", {0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, true, 5119,
     15, 3, 16},
    {"BytesAfterTheMeasureAreNotItsOwn", {0x05, 0x01, 0x02, 0x03}, true, 5, 0, 1, 2},

    {"Nothing", {}, false, 0, 0, 0, 0},
    {"ShortDataOneByteShort", {0x05, 0x01}, false, 0, 0, 0, 0},
    {"ShortTwoByteSidWithoutItsSecondByte", {0x6C}, false, 0, 0, 0, 0},
    {"ExtendedWithoutExtensionByte", {0x89}, false, 0, 0, 0, 0},
    {"ExtendedDataOneByteShort", {0x89, 0x35, 1, 2, 3, 4, 5}, false, 0, 0, 0, 0},
    {"ExtendedTwoByteSidWithoutExtensionByte", {0xEC, 0x89}, false, 0, 0, 0, 0},
    {"ExtendedTwoByteSidDataOneByteShort", {0xEC, 0x89, 0x21, 0x01}, false, 0, 0, 0, 0},
};

// Empty fixture that only binds HeaderCase as the parameter type.
class MeasureHeaderTest : public ::testing::TestWithParam<HeaderCase>
{
};

TEST_P(MeasureHeaderTest, ReadsTheForm)
{
    const HeaderCase& c = GetParam();
    // Exactly the chunk's bytes on the heap: reading past them trips the sanitizer.
    const std::vector<uint8_t> bytes = c.bytes;
    MeasureHeader header;
    // Uses ASSERT so that a wrong fit result ends the test before the header fields are read.
    ASSERT_EQ(ReadMeasureHeader(bytes.data(), bytes.size(), header), c.fits);
    // The header fields are only meaningful when the read fits.
    if (!c.fits)
        return;
    EXPECT_EQ(header.sid, c.sid);
    EXPECT_EQ(header.index, c.index);
    EXPECT_EQ(header.headerSize, c.headerSize);
    EXPECT_EQ(header.dataLength, c.dataLength);
}

// Each instance takes its row's name instead of a numeric index.
INSTANTIATE_TEST_SUITE_P(Forms, MeasureHeaderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
