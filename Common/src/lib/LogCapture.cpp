/*
 * Keeps a process-wide list of live captures behind one mutex: the constructor joins it, the
 * destructor leaves it, and Dispatch copies each message into every member. Each capture also
 * locks its own entries, so Count, GetEntries and Clear may run while messages arrive from other
 * threads.
 */
#include "Common/src/lib/LogCapture.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

std::mutex& RegistryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<LogCapture*>& Registry()
{
    static std::vector<LogCapture*> captures;
    return captures;
}

} // namespace

LogCapture::LogCapture()
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    Registry().push_back(this);
}

LogCapture::~LogCapture()
{
    // Dispatch holds this same mutex while it calls Add, so once removal returns no Dispatch is
    // inside this capture.
    std::lock_guard<std::mutex> lock(RegistryMutex());
    auto& captures = Registry();
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

void LogCapture::Dispatch(char level, const std::string& text)
{
    std::lock_guard<std::mutex> lock(RegistryMutex());
    for (LogCapture* capture : Registry())
        capture->Add(level, text);
}

void LogCapture::Add(char level, const std::string& text)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEntries.push_back({level, text});
}

std::vector<LogCapture::Entry> LogCapture::GetEntries() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mEntries;
}

std::size_t LogCapture::Count(char level, const std::string& text) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<std::size_t>(std::count_if(mEntries.begin(), mEntries.end(), [&](const Entry& e) {
        return e.level == level && e.text == text;
    }));
}

bool LogCapture::WaitFor(char level, const std::string& text, int timeoutMs) const
{
    // Polls every 5 ms: a message already captured gives true at once, even with timeoutMs 0 or
    // less.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Count(level, text) == 0) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void LogCapture::Clear()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mEntries.clear();
}
