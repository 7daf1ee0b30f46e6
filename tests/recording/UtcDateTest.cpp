/*
 * Checks UtcDate::FromUnix and Format against a table of second counts and their expected dd/mm/yy
 * hh:mm:ss text and full year. The table covers day and leap-year boundaries, the signed and
 * unsigned 32-bit limits, and a count before the epoch.
 */
#include "Common/src/lib/UtcDate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct DateCase
{
    int64_t seconds;
    const char* text;
    int year;
    const char* why;
};

// Failure output names each case by its second count.
void PrintTo(const DateCase& c, std::ostream* os)
{
    *os << c.seconds;
}

// Expected dates worked out with Python's datetime from 1970-01-01 plus the seconds.
const DateCase kDateCases[] = {
    {0, "01/01/70 00:00:00", 1970, "the epoch"},
    {59, "01/01/70 00:00:59", 1970, "seconds only"},
    {86399, "01/01/70 23:59:59", 1970, "last second of the first day"},
    {86400, "02/01/70 00:00:00", 1970, "day boundary"},
    {951782400, "29/02/00 00:00:00", 2000, "leap day of a year divisible by 400"},
    {951868799, "29/02/00 23:59:59", 2000, "end of that leap day"},
    {951868800, "01/03/00 00:00:00", 2000, "March after the leap day"},
    {1400000000, "13/05/14 16:53:20", 2014, "the data file example"},
    {1709210096, "29/02/24 12:34:56", 2024, "ordinary leap day"},
    {2147483647, "19/01/38 03:14:07", 2038, "largest signed 32-bit time"},
    {2147483648, "19/01/38 03:14:08", 2038, "one past it: no wrap to 1901"},
    {4107456000, "28/02/00 00:00:00", 2100, "2100 is not a leap year..."},
    {4107542399, "28/02/00 23:59:59", 2100, "...so its February ends on the 28th"},
    {4107542400, "01/03/00 00:00:00", 2100, "and March follows"},
    {4294967295, "07/02/06 06:28:15", 2106, "largest unsigned 32-bit time, not the -1 marker"},
    {-1, "31/12/69 23:59:59", 1969, "before the epoch"},
};

class UtcDateTest : public ::testing::TestWithParam<DateCase>
{
};

TEST_P(UtcDateTest, FormatsCivilDateInUtc)
{
    const DateCase& c = GetParam();
    const UtcDate date = UtcDate::FromUnix(c.seconds);
    char text[UtcDate::kTextSize];
    date.Format(text);
    EXPECT_EQ(std::string(text), c.text) << c.why;
    // The year check covers what the two-digit text cannot: 2000 and 2100 both print as 00, and
    // 1969 prints as 69.
    EXPECT_EQ(date.year, c.year) << c.why;
}

INSTANTIATE_TEST_SUITE_P(Table, UtcDateTest, ::testing::ValuesIn(kDateCases));

} // namespace
