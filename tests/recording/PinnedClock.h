/*
 * Replaces the writers' wall clock with a function that reads one process-wide atomic instant, for
 * as long as a PinnedClock lives. Set moves that instant, and the destructor passes nullptr to
 * WallClock::Override. Copying is deleted, so only one object clears the override.
 */
#pragma once

#include "Common/src/lib/WallClock.h"

#include <atomic>
#include <ctime>

// Pins the writers' wall clock to a settable instant while it lives.
class PinnedClock
{
public:
    explicit PinnedClock(std::time_t now)
    {
        Instant().store(now);
        WallClock::Override(&Read);
    }
    ~PinnedClock() { WallClock::Override(nullptr); }
    PinnedClock(const PinnedClock&) = delete;
    PinnedClock& operator=(const PinnedClock&) = delete;

    void Set(std::time_t now) { Instant().store(now); }

private:
    static std::atomic<std::time_t>& Instant()
    {
        static std::atomic<std::time_t> instant{0};
        return instant;
    }
    static std::time_t Read() { return Instant().load(); }
};
