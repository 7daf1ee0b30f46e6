#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

// While an instance lives it receives, on the posting thread, a copy of every
// message that LogMessage and LogError post (level 'i' or 'e', formatted text),
// whether or not a log writer runs. Tests and tools use it to see what the
// system reported without reading the log file.
class LogCapture
{
public:
    struct Entry
    {
        char level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<Entry> GetEntries() const;
    // How many captured messages have exactly this level and text.
    std::size_t Count(char level, const std::string& text) const;
    // Waits up to timeoutMs for a message with this level and text; true when one arrived.
    bool WaitFor(char level, const std::string& text, int timeoutMs) const;
    void Clear();

    // Called by the entry points for every posted message.
    static void Dispatch(char level, const std::string& text);

private:
    void Add(char level, const std::string& text);

    mutable std::mutex mMutex;
    std::vector<Entry> mEntries;
};
