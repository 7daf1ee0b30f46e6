/*
 * Reads the time through a replaceable function pointer, falling back to std::time when none is
 * set.
 */
#include "Common/src/lib/WallClock.h"

#include <atomic>

namespace {

std::atomic<WallClock::Source> gSource{nullptr};

} // namespace

std::time_t WallClock::Now()
{
    const Source source = gSource.load(std::memory_order_acquire);
    return source ? source() : std::time(nullptr);
}

void WallClock::Override(Source source)
{
    gSource.store(source, std::memory_order_release);
}
