/*
 * Checks that StationBuffer's two ways of shrinking keep its text and its line count in step.
 * DropOldest removes whole lines, and DropWritten removes bytes. Each table row runs against the
 * same fresh three-line buffer.
 */
#include "Common/src/lib/StationBuffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

StationBuffer ThreeLines()
{
    StationBuffer buffer;
    buffer.text = "one\r\ntwo\r\nthree\r\n";
    buffer.lines = 3;
    return buffer;
}

struct DropCase
{
    const char* name;
    bool byBytes;     // DropWritten, else DropOldest
    std::size_t amount;
    const char* text; // left in the buffer
    std::size_t lines;
};

void PrintTo(const DropCase& c, std::ostream* os)
{
    *os << c.name;
}

// Byte amounts index the 17-byte text: 5 ends "one\r\n", 7 stops two bytes into "two", and 4 stops
// between CR and LF. That leaves a lone LF that still counts as a line, so the count stays 3.
const DropCase kDropCases[] = {
    {"NoLine", false, 0, "one\r\ntwo\r\nthree\r\n", 3},
    {"OldestLine", false, 1, "two\r\nthree\r\n", 2},
    {"AllLines", false, 3, "", 0},
    {"MoreThanThereAre", false, 7, "", 0},
    {"WholeFirstLine", true, 5, "two\r\nthree\r\n", 2},
    // A write that stopped inside a line: its rest still waits, and counts.
    {"InsideSecondLine", true, 7, "o\r\nthree\r\n", 2},
    {"BetweenCrAndLf", true, 4, "\ntwo\r\nthree\r\n", 3},
    {"EverythingWritten", true, 17, "", 0},
};

class StationBufferDropTest : public ::testing::TestWithParam<DropCase>
{
};

TEST_P(StationBufferDropTest, KeepsTextAndLineCountTogether)
{
    const DropCase& c = GetParam();
    StationBuffer buffer = ThreeLines();
    if (c.byBytes)
        buffer.DropWritten(c.amount);
    else
        buffer.DropOldest(c.amount);
    EXPECT_EQ(buffer.text, c.text);
    EXPECT_EQ(buffer.lines, c.lines);
    // Empty must agree with the line count, not just with the text.
    EXPECT_EQ(buffer.Empty(), c.lines == 0);
}

INSTANTIATE_TEST_SUITE_P(Drops, StationBufferDropTest, ::testing::ValuesIn(kDropCases),
                         [](const ::testing::TestParamInfo<DropCase>& info) { return info.param.name; });

} // namespace
