#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

// A one-connection server for tests: listens on a free port of 127.0.0.1,
// accepts one connection and plays a script on it, then closes it.
class ScriptedServer
{
public:
    using Script = std::function<void(int fd)>;

    explicit ScriptedServer(Script script);
    ~ScriptedServer(); // waits for the script to end

    uint16_t GetPort() const { return mPort; }

    // Helpers for scripts.
    static bool ReadExact(int fd, uint8_t* bytes, std::size_t count);
    static bool WriteAll(int fd, const std::vector<uint8_t>& bytes);

private:
    int mListenFd = -1;
    uint16_t mPort = 0;
    std::thread mThread;
};
