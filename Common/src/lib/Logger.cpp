#include "Common/src/lib/Logger.h"

#include "Common/src/lib/AppendFile.h"
#include "Common/src/lib/LogSink.h"
#include "Common/src/lib/LogStamp.h"
#include "Common/src/lib/PostGate.h"
#include "Common/src/lib/StdoutLogSink.h"
#include "Common/src/lib/WallClock.h"

#include <wx/strconv.h>
#include <wx/string.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

// One posted message. text holds the level character, then the message and its
// NUL: message length + 2 bytes.
struct Logger::Record
{
    std::unique_ptr<char[]> text;
    std::time_t time = 0;
};

Logger* Logger::mInst = nullptr;

namespace {

constexpr uint32_t kInboxCapacity = 64;
constexpr uint32_t kPopWaitMs = 500;
constexpr const char* kLogFilePath = "./log/log.txt";

PostGate gGate;
std::atomic<bool> gDebugEnabled{false};

std::mutex gSinksMutex;
std::vector<LogSink*> gSinks;

void ShowOnSinks(char level, std::time_t time, const char* text)
{
    std::lock_guard<std::mutex> lock(gSinksMutex);
    for (LogSink* sink : gSinks)
        sink->Show(level, time, text);
}

bool IsAscii(const char* text)
{
    for (; *text; ++text)
        if (static_cast<unsigned char>(*text) >= 0x80)
            return false;
    return true;
}

// The message as UTF-8, from the system's current multibyte encoding; a text
// that does not convert is written as an empty message.
std::string ToUtf8(const char* text)
{
    if (IsAscii(text))
        return text;
    return wxString(text, wxConvLibc).ToStdString(wxConvUTF8);
}

} // namespace

Logger::Logger()
    : wxThread(wxTHREAD_JOINABLE)
    , mInbox(kInboxCapacity)
{
}

Logger::~Logger()
{
    // Only a writer whose thread never ran can still hold records here.
    void* item = nullptr;
    while (mInbox.Pop(&item, 1))
        delete static_cast<Record*>(item);
}

void Logger::Start()
{
    wxASSERT_MSG(mInst == 0, "Logger::Start");
    if (mInst != 0)
        return;

    mInst = new Logger;
    mInst->mRunning = true;
    if (mInst->Run() != wxTHREAD_NO_ERROR) {
        // There is no log to report this in; posts stay refused rather than
        // filling an inbox that nobody empties.
        std::fputs("Cannot start the message log writer: messages will not be recorded\n", stderr);
        return;
    }
    mInst->mThreadStarted = true;
    gGate.Open();
}

void Logger::Stop()
{
    wxASSERT_MSG(mInst != 0, "Logger::Stop");
    if (mInst == 0)
        return;

    gGate.Close();
    mInst->mRunning = false;
    if (mInst->mThreadStarted) {
        // An empty item wakes the writer from its wait at once.
        mInst->mInbox.Push(nullptr, 0);
        // The toolkit yields during this wait on Windows only; elsewhere it is
        // a plain join. Either way nothing can deadlock: the writer never
        // waits for the GUI thread, it only queues screen lines for it.
        mInst->Wait(wxTHREAD_WAIT_YIELD);
    }
    delete mInst;
    mInst = nullptr;
}

bool Logger::Post(const char* text, char level)
{
    PostGate::Pass pass(gGate);
    if (!pass)
        return false;

    if (text == nullptr)
        text = "";
    const std::size_t length = std::strlen(text);
    std::unique_ptr<Record> record(new (std::nothrow) Record);
    if (!record)
        return false;
    record->text.reset(new (std::nothrow) char[length + 2]);
    if (!record->text)
        return false;
    record->text[0] = level;
    std::memcpy(&record->text[1], text, length + 1);
    record->time = WallClock::Now();

    if (!mInst->mInbox.Push(record.get(), 0))
        return false;
    record.release();
    return true;
}

bool Logger::PostSeparator()
{
    return Post("", 'n');
}

bool Logger::IsDebugEnabled()
{
    return gDebugEnabled.load(std::memory_order_relaxed);
}

void Logger::AddSink(LogSink* sink)
{
    std::lock_guard<std::mutex> lock(gSinksMutex);
    if (sink && std::find(gSinks.begin(), gSinks.end(), sink) == gSinks.end())
        gSinks.push_back(sink);
}

void Logger::RemoveSink(LogSink* sink)
{
    std::lock_guard<std::mutex> lock(gSinksMutex);
    gSinks.erase(std::remove(gSinks.begin(), gSinks.end(), sink), gSinks.end());
}

void Logger::SetEchoToStdout(bool echo)
{
    static StdoutLogSink sStdout;
    if (echo)
        AddSink(&sStdout);
    else
        RemoveSink(&sStdout);
}

wxThread::ExitCode Logger::Entry()
{
    void* item = nullptr;
    while (mRunning) {
        if (!mInbox.Pop(&item, kPopWaitMs))
            continue;
        std::unique_ptr<Record> record(static_cast<Record*>(item));
        if (record)
            Write(*record);
    }

    // Stop has closed the gate and waited for every poster: what is still in
    // the inbox is all there will be. Those are real messages (often the last
    // words of a stopping server), so they are written rather than dropped.
    while (mInbox.Pop(&item, 1)) {
        std::unique_ptr<Record> record(static_cast<Record*>(item));
        if (record)
            Write(*record);
    }
    return static_cast<ExitCode>(0);
}

void Logger::Write(const Record& record)
{
    const char level = record.text[0];
    const char* message = &record.text[1];

    ShowOnSinks(level, record.time, message);

    std::string line;
    if (level != 'n') {
        line = LogStamp::File(record.time);
        line += ToUtf8(message);
    }
    line += "\r\n";
    // A log file that cannot be opened (./log/ missing) loses this line only.
    AppendFile::Write(kLogFilePath, line.data(), line.size());
}
