#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

// A norvane-serverd child process in a working directory of its own (a fresh
// temporary directory holding settings.ini with the given link key), its
// output going to serverd.out there. The directory is removed when the object
// goes away.
class ServerdProcess
{
public:
    ServerdProcess() = default;
    ~ServerdProcess();
    ServerdProcess(const ServerdProcess&) = delete;
    ServerdProcess& operator=(const ServerdProcess&) = delete;

    // The program beside the running one, or $NORVANE_SERVERD when set.
    static std::string FindProgram();

    // Starts the program on a port (a free one when 0) and, when asked, waits
    // until it says it listens. False, with GetError() saying why, when it does
    // not within timeoutMs.
    bool Start(const std::string& program, const std::string& linkKey, int timeoutMs = 10000, uint16_t port = 0,
               bool waitForListening = true);
    uint16_t GetPort() const { return mPort; }
    const std::string& GetError() const { return mError; }
    const std::string& GetDirectory() const { return mDirectory; }

    // Sends the signal (SIGTERM by default), then waits (SIGKILL after
    // timeoutMs). True when the program ended by itself with status 0.
    bool Stop(int timeoutMs = 30000, int signal = SIGTERM);

    // What the program printed (its log lines), and a file of its working directory.
    std::string ReadOutput() const;
    std::string ReadFile(const std::string& relativePath) const;

    // Lines in the files of ./data/ (one per value written).
    std::size_t CountDataLines() const;

private:
    bool WaitForListening(int timeoutMs);

    pid_t mPid = -1;
    uint16_t mPort = 0;
    std::string mDirectory;
    std::string mError;
};
