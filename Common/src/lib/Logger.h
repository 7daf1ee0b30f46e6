#pragma once

#include "Common/src/lib/BoundedQueue.h"

#include <wx/thread.h>

#include <atomic>

class LogSink;
class wxRichTextCtrl;

// The message log's writer: a single joinable thread that takes the records
// posted by LogMessage, LogError and LogDebug (Log.h) from its inbox, in order,
// shows each one on every registered sink (the main window's view, standard
// output) and appends it, stamped in UTC, to ./log/log.txt.
//
// Posting never touches a screen or a disk. The view lives on the GUI thread:
// the writer hands each screen line over to it instead of touching the control
// itself, so no thread but the GUI thread ever touches a window.
class Logger : public wxThread
{
public:
    // Creates and runs the writer; only while it runs are posts accepted.
    static void Start();
    // Refuses further posts, lets the writer show and write every record
    // already posted, waits for it to end and deletes it.
    static void Stop();

    // Queues a record (level, text, the time now) for the writer, waiting for
    // room in the inbox as long as it takes. false when no writer runs or no
    // memory could be had: the message is then dropped.
    static bool Post(const char* text, char level);
    // An empty line in the log file, nothing on screen.
    static bool PostSeparator();
    // LogDebug posts only while this is true; nothing turns it on.
    static bool IsDebugEnabled();

    // Sinks are not owned. Once RemoveSink has returned, the writer is not
    // inside the sink's Show and never calls it again.
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Prints every record to standard output as the log file has it (the
    // headless server's console).
    static void SetEchoToStdout(bool echo);

    // The main window's log view; nullptr unregisters it, after which nothing
    // touches the control. GUI thread only. Defined in norvane_logview.
    static void SetTextCtrl(wxRichTextCtrl* ctrl);
    // The main window emptied the view: trimming restarts from an empty control.
    static void OnViewCleared();

    ~Logger() override;

protected:
    ExitCode Entry() override;

private:
    struct Record;

    Logger();
    void Write(const Record& record);

    static Logger* mInst;

    std::atomic<bool> mRunning{false};
    BoundedQueue mInbox;
    bool mThreadStarted = false;
};
