#pragma once

#include <functional>

// Lets the toolkit dispatch events (timers, queued calls, pending deletions)
// until done() holds or timeoutMs have passed; returns done() at the end.
bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs);

// Dispatches events for the given time, whatever happens.
void RunEventsFor(int ms);
