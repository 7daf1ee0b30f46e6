#pragma once

#include <cstdint>

// UTC calendar date and time of a UNIX time, worked out by plain arithmetic so
// that it neither depends on the local zone nor on the width of time_t: every
// unsigned 32-bit station timestamp, 4294967295 (year 2106) included, is a date.
struct UtcDate
{
    int year;   // full year, e.g. 2014
    int month;  // 1-12
    int day;    // 1-31
    int hour;   // 0-23
    int minute; // 0-59
    int second; // 0-59

    static UtcDate FromUnix(int64_t seconds);

    // "dd/mm/yy HH:MM:SS": 17 characters and the terminating NUL.
    static constexpr int kTextSize = 18;
    void Format(char (&text)[kTextSize]) const;
};
