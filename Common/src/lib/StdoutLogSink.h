#pragma once

#include "Common/src/lib/LogSink.h"

#include <cstdio>

// Prints each record as the log file holds it (UTC stamp, then the message; a
// separator as an empty line), with a plain LF, and flushes at once so that a
// pipe or a journal sees every line as it happens.
class StdoutLogSink : public LogSink
{
public:
    explicit StdoutLogSink(std::FILE* out = stdout);
    void Show(char level, std::time_t time, const char* text) override;

private:
    std::FILE* const mOut;
};
