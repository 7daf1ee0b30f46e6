#pragma once

// The message log's entry points. Each formats its message printf-style and
// posts it, time-stamped, to the single log writer (see Logger.h); posting never
// touches the screen or the disk, so any thread may log. While no writer runs a
// call reaches only the active LogCapture instances and is otherwise dropped.

#if defined(__GNUC__)
#define NORVANE_PRINTF(fmt, first) __attribute__((format(printf, fmt, first)))
#else
#define NORVANE_PRINTF(fmt, first)
#endif

void LogMessage(const char* format, ...) NORVANE_PRINTF(1, 2);
void LogError(const char* format, ...) NORVANE_PRINTF(1, 2);
void LogDebug(const char* format, ...) NORVANE_PRINTF(1, 2);
