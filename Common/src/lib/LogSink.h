#pragma once

#include <ctime>

// Somewhere the log writer shows its records besides the log file: the main
// window's view, the headless server's standard output. Register one with
// Logger::AddSink.
class LogSink
{
public:
    virtual ~LogSink() = default;

    // Called on the log writer's thread for every record, in the order the
    // records entered the writer's inbox. level is 'i', 'e', 'd' or 'n' (a
    // separator, whose text is empty); text is the message in the system's
    // current multibyte encoding; time is the instant of the call that posted it.
    virtual void Show(char level, std::time_t time, const char* text) = 0;
};
