#pragma once

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>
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
    // A program beside the running one (the desktop application, for instance).
    static std::string FindSibling(const std::string& name);

    // How the port is given on the command line: "--port=" for the headless
    // server, "--start=" for the desktop application.
    void SetPortOption(const std::string& option) { mPortOption = option; }
    // A symbolic link made in the working directory before the program starts
    // (the desktop application reads its pictures from ./images/).
    void AddLink(const std::string& target, const std::string& name) { mLinks.push_back({target, name}); }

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

    std::string mPortOption = "--port=";
    std::vector<std::pair<std::string, std::string>> mLinks;
    pid_t mPid = -1;
    uint16_t mPort = 0;
    std::string mDirectory;
    std::string mError;
};
