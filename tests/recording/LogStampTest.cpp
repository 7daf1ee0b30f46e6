/*
 * Checks that LogStamp renders one instant two ways. Screen gives local time as "[dd/mm/yy
 * hh:mm:ss]" plus two spaces, and File gives the same instant in UTC with " UTC] " plus one space.
 * Each case sets a POSIX TZ zone for its scope; in "<+02>-2" the sign is inverted, so local time
 * runs two hours ahead.
 */
#include "Common/src/lib/LogStamp.h"
#include "recording/ZoneScope.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

struct StampCase
{
    const char* zone;
    std::time_t time;
    const char* screen;
    const char* file;
    const char* why;
};

void PrintTo(const StampCase& c, std::ostream* os)
{
    *os << c.why;
}

// Local times worked out by hand and with Python's zoneinfo (Europe/Paris for the CET rule).
const StampCase kStampCases[] = {
    {"<+02>-2", 1400000000, "[13/05/14 18:53:20]  ", "[13/05/14 16:53:20 UTC] ", "the log example, two hours ahead"},
    {"UTC0", 1400000000, "[13/05/14 16:53:20]  ", "[13/05/14 16:53:20 UTC] ", "local time is UTC"},
    {"CET-1CEST,M3.5.0,M10.5.0/3", 1400000000, "[13/05/14 18:53:20]  ", "[13/05/14 16:53:20 UTC] ", "summer time"},
    {"CET-1CEST,M3.5.0,M10.5.0/3", 1389000000, "[06/01/14 10:20:00]  ", "[06/01/14 09:20:00 UTC] ", "winter time"},
    {"<-05>5", 0, "[31/12/69 19:00:00]  ", "[01/01/70 00:00:00 UTC] ", "the local day is the previous one"},
};

class LogStampTest : public ::testing::TestWithParam<StampCase>
{
};

TEST_P(LogStampTest, BothStampsShowTheSameInstant)
{
    const StampCase& c = GetParam();
    ZoneScope zone(c.zone);
    const std::string screen = LogStamp::Screen(c.time);
    const std::string file = LogStamp::File(c.time);
    EXPECT_EQ(screen, c.screen) << c.why;
    EXPECT_EQ(file, c.file) << c.why;
    // Both stamps have fixed lengths, 21 and 24 characters, so messages after them start in a
    // fixed column.
    EXPECT_EQ(screen.size(), 21u);
    EXPECT_EQ(file.size(), 24u);
}

INSTANTIATE_TEST_SUITE_P(Table, LogStampTest, ::testing::ValuesIn(kStampCases));

} // namespace
