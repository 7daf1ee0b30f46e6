#pragma once

#include "Common/src/lib/LogSink.h"

// The main window's log view as a log sink. The writer thread only queues each
// record for the GUI thread (the toolkit's controls must not be touched from
// any other thread); there the line is stamped in local time, coloured by
// level, appended and scrolled into sight, and the view is trimmed to its
// newest messages. Registered and unregistered through Logger::SetTextCtrl.
class LogViewSink : public LogSink
{
public:
    // Records queued for a registration that has since been replaced or
    // withdrawn carry an old generation and are dropped on arrival.
    explicit LogViewSink(unsigned generation);
    void Show(char level, std::time_t time, const char* text) override;

private:
    const unsigned mGeneration;
};
