/*
 * Builds each line as the log file does but ends it with LF alone, then writes and flushes it at
 * once.
 */
#include "Common/src/lib/StdoutLogSink.h"

#include "Common/src/lib/LogStamp.h"

#include <string>

StdoutLogSink::StdoutLogSink(std::FILE* out)
    : mOut(out)
{
}

void StdoutLogSink::Show(char level, std::time_t time, const char* text)
{
    std::string line;
    if (level != 'n') {
        line = LogStamp::File(time);
        line += text;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), mOut);
    std::fflush(mOut);
}
