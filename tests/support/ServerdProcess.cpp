/*
 * Runs the server program as a child process for tests and reads what it leaves behind. Start
 * makes a temporary directory with settings.ini and any links, then forks. The child moves into
 * that directory, sends stdout and stderr to serverd.out and runs the program with HOME set to
 * that directory. WaitForListening polls the output and log files for the listening line, and Stop
 * signals and reaps the child. Every file read is relative to mDirectory, and the destructor stops
 * the child before removing that directory.
 */
#include "tests/support/ServerdProcess.h"

#include "tests/support/FreePort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The name is relative because the child opens it after moving into the working directory, and
// ReadOutput looks for it there.
constexpr const char* kOutputFile = "serverd.out";
constexpr const char* kListeningText = "Server is now listening on port";

using Clock = std::chrono::steady_clock;

bool Elapsed(Clock::time_point start, int timeoutMs)
{
    return Clock::now() - start > std::chrono::milliseconds(timeoutMs);
}

} // namespace

std::string ServerdProcess::FindProgram()
{
    if (const char* path = std::getenv("NORVANE_SERVERD"))
        return path;
    return FindSibling("norvane-serverd");
}

// Reads /proc/self/exe; when that fails, the bare name is returned and is then looked up relative
// to the current directory.
std::string ServerdProcess::FindSibling(const std::string& name)
{
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? name : (self.parent_path() / name).string();
}

// The child is stopped first, so that it is no longer writing into the directory while it is
// removed.
ServerdProcess::~ServerdProcess()
{
    Stop();
    if (!mDirectory.empty()) {
        std::error_code ignored;
        fs::remove_all(mDirectory, ignored);
    }
}

bool ServerdProcess::Start(const std::string& program, const std::string& linkKey, int timeoutMs, uint16_t port,
                           bool waitForListening)
{
    if (::access(program.c_str(), X_OK) != 0) {
        mError = program + " is not there (build the norvane-serverd target)";
        return false;
    }
    char pattern[] = "/tmp/norvane-bench-XXXXXX";
    if (!::mkdtemp(pattern)) {
        mError = "cannot create a temporary directory";
        return false;
    }
    mDirectory = pattern;
    // The stream is a temporary, so the file is closed and complete before the child starts.
    std::ofstream(mDirectory + "/settings.ini") << "[Link]\nkey=" << linkKey << "\n";
    for (const auto& [target, name] : mLinks) {
        std::error_code error;
        fs::create_symlink(target, mDirectory + "/" + name, error);
    }
    mPort = port != 0 ? port : FindFreePort();
    const std::string portArgument = mPortOption + std::to_string(mPort);
    // Everything the child needs is made before the fork: it only calls
    // async-signal-safe functions until it runs the program.
    const std::string path = fs::absolute(program).string();
    std::vector<char*> argv = {const_cast<char*>(path.c_str()), const_cast<char*>(portArgument.c_str()), nullptr};
    // Its own home too: the desktop application keeps its single-instance
    // lock there, and copies running side by side must not see each other.
    std::vector<std::string> environment;
    // Copies the parent's environment minus any HOME entry, then adds one HOME that points at the
    // working directory.
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "HOME=", 5) != 0)
            environment.emplace_back(*entry);
    environment.push_back("HOME=" + mDirectory);
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);

    mPid = ::fork();
    if (mPid == 0) {
        // A file, not a pipe: a pipe nobody drains would stall the server's
        // log writer and with it every session.
        if (::chdir(mDirectory.c_str()) != 0)
            ::_exit(126);
        // This descriptor closes at exec, but the dup2 copies on stdout and stderr do not carry
        // that flag and stay open in the program.
        const int output = ::open(kOutputFile, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        // Exit status 126 marks a failed set-up and 127 a failed execve; Stop reports either one
        // as an end with that status.
        if (output < 0)
            ::_exit(126);
        ::dup2(output, STDOUT_FILENO);
        ::dup2(output, STDERR_FILENO);
        ::execve(path.c_str(), argv.data(), envp.data());
        ::_exit(127);
    }
    if (mPid < 0) {
        mError = "cannot start a process";
        return false;
    }
    // Without waiting, true only means the fork worked; the program may still fail to start.
    return !waitForListening || WaitForListening(timeoutMs);
}

std::string ServerdProcess::ReadOutput() const
{
    return ReadFile(kOutputFile);
}

std::string ServerdProcess::ReadFile(const std::string& relativePath) const
{
    std::ifstream in(mDirectory + "/" + relativePath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool ServerdProcess::WaitForListening(int timeoutMs)
{
    const Clock::time_point start = Clock::now();
    while (!Elapsed(start, timeoutMs)) {
        // The headless server prints its log; the desktop application only
        // writes it to its file.
        const std::string listening = std::string(kListeningText) + " " + std::to_string(mPort);
        // For port 5000, the wait ends once either file holds "Server is now listening on port
        // 5000".
        if (ReadOutput().find(listening) != std::string::npos || ReadFile("log/log.txt").find(listening) != std::string::npos)
            return true;
        int status = 0;
        // A child that has already ended is reaped here, and mPid is cleared so that Stop does
        // nothing afterwards.
        if (::waitpid(mPid, &status, WNOHANG) == mPid) {
            mPid = -1;
            mError = "norvane-serverd ended at start-up: " + ReadOutput();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    mError = "norvane-serverd did not say it listens on port " + std::to_string(mPort) + ": " + ReadOutput();
    return false;
}

bool ServerdProcess::Stop(int timeoutMs, int signal)
{
    // When there is nothing to stop (never started, or already reaped), this returns false without
    // touching mError.
    if (mPid <= 0)
        return false;
    ::kill(mPid, signal);
    const Clock::time_point start = Clock::now();
    int status = 0;
    while (::waitpid(mPid, &status, WNOHANG) == 0) {
        // After timeoutMs, SIGKILL and a blocking waitpid reap the child, which then counts as a
        // failure.
        if (Elapsed(start, timeoutMs)) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, &status, 0);
            mPid = -1;
            mError = "norvane-serverd did not end within " + std::to_string(timeoutMs) + " ms of SIGTERM";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    mPid = -1;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return true;
    mError = WIFSIGNALED(status) ? "norvane-serverd was killed by signal " + std::to_string(WTERMSIG(status))
                                 : "norvane-serverd ended with status " + std::to_string(WEXITSTATUS(status));
    return false;
}

std::size_t ServerdProcess::CountDataLines() const
{
    std::size_t lines = 0;
    std::error_code error;
    // A missing data directory sets error and yields no entries, so the count is 0.
    for (const fs::directory_entry& entry : fs::directory_iterator(mDirectory + "/data", error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        char buffer[65536];
        // Reads 64 KiB at a time; the last, shorter read fails the stream but still leaves
        // gcount() bytes to count.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
            for (std::streamsize i = 0; i < in.gcount(); ++i)
                lines += buffer[i] == '\n';
    }
    return lines;
}
