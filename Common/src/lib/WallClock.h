#pragma once

#include <ctime>

// The wall clock that the recording writers read (log record times, station
// arrival times). Tests pin it to known instants; everything else gets the
// system clock.
class WallClock
{
public:
    using Source = std::time_t (*)();

    // Seconds since 1970-01-01 00:00:00 UTC.
    static std::time_t Now();

    // Replaces the clock for the whole process; nullptr restores the system's.
    static void Override(Source source);
};
