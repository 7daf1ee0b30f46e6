/*
 * Implements the one-connection test server. The constructor binds a loopback socket, learns the
 * port the kernel chose and starts a thread that waits for one connection, runs the script on it
 * and closes it. The destructor joins that thread before closing the listening socket. The static
 * helpers give scripts reads and writes that loop until done, with reads limited by a wait.
 */
#include "ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {
constexpr int kWaitMs = 10000;
}

ScriptedServer::ScriptedServer(Script script)
{
    mListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // sin_port stays 0 from the value initialisation, so bind takes any free port and getsockname
    // reads back which one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // On any failure no thread is started and GetPort keeps returning 0.
    if (mListenFd < 0 || ::bind(mListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(mListenFd, 4) != 0 || ::getsockname(mListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return;
    mPort = ntohs(address.sin_port);
    // The script is copied into the thread, but this is captured too, so the object must outlive
    // the thread; the destructor does so by joining.
    mThread = std::thread([this, script] {
        pollfd p{mListenFd, POLLIN, 0};
        // With no client within kWaitMs, the thread ends without running the script.
        if (::poll(&p, 1, kWaitMs) != 1)
            return;
        const int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            return;
        script(fd);
        ::close(fd);
    });
}

ScriptedServer::~ScriptedServer()
{
    // Joined before mListenFd is closed, because the thread may still be polling or accepting on
    // it.
    if (mThread.joinable())
        mThread.join();
    if (mListenFd >= 0)
        ::close(mListenFd);
}

bool ScriptedServer::ReadExact(int fd, uint8_t* bytes, std::size_t count)
{
    while (count > 0) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kWaitMs) != 1)
            return false;
        // recv returning 0 means the peer closed; that, an error or a wait longer than kWaitMs
        // makes the read fail.
        const ssize_t n = ::recv(fd, bytes, count, 0);
        if (n <= 0)
            return false;
        bytes += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

bool ScriptedServer::WriteAll(int fd, const std::vector<uint8_t>& bytes)
{
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into a failed send instead of a SIGPIPE.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}
