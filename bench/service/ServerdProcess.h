#pragma once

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

    // Starts the program on a free port and waits until it says it listens.
    // False, with GetError() saying why, when it does not within timeoutMs.
    bool Start(const std::string& program, const std::string& linkKey, int timeoutMs = 10000);
    uint16_t GetPort() const { return mPort; }
    const std::string& GetError() const { return mError; }
    const std::string& GetDirectory() const { return mDirectory; }

    // SIGTERM, then waits (SIGKILL after timeoutMs). True when the program
    // ended by itself with status 0.
    bool Stop(int timeoutMs = 30000);

    // Lines in the files of ./data/ (one per value written).
    std::size_t CountDataLines() const;

private:
    bool WaitForListening(int timeoutMs);
    std::string ReadOutput() const;

    pid_t mPid = -1;
    uint16_t mPort = 0;
    std::string mDirectory;
    std::string mError;
};

// A TCP port of 127.0.0.1 that nothing listens on at the moment of asking.
uint16_t FindFreePort();
