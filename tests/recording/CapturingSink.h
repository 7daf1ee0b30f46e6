#pragma once

#include "Common/src/lib/LogSink.h"
#include "Common/src/lib/Logger.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

// A log sink that keeps what the writer shows it. It can also hold the writer
// inside Show, to make records pile up in the inbox on purpose.
class CapturingSink : public LogSink
{
public:
    struct Shown
    {
        char level;
        std::time_t time;
        std::string text;

        bool operator==(const Shown& other) const
        {
            return level == other.level && time == other.time && text == other.text;
        }
    };

    CapturingSink() { Logger::AddSink(this); }
    ~CapturingSink() override
    {
        Release();
        Logger::RemoveSink(this);
    }

    void Show(char level, std::time_t time, const char* text) override
    {
        std::unique_lock<std::mutex> lock(mMutex);
        mShown.push_back({level, time, text});
        mChanged.notify_all();
        mChanged.wait(lock, [this] { return !mHolding; });
    }

    // From now on the writer stays inside Show until Release.
    void Hold()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mHolding = true;
    }
    void Release()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mHolding = false;
        mChanged.notify_all();
    }

    // Waits up to timeoutMs until `count` records have been shown.
    bool WaitForCount(std::size_t count, int timeoutMs = 5000)
    {
        std::unique_lock<std::mutex> lock(mMutex);
        return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return mShown.size() >= count; });
    }

    std::vector<Shown> GetShown()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mShown;
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::vector<Shown> mShown;
    bool mHolding = false;
};
