#include "tests/support/ListeningPorts.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A socket bound on every IPv4 address (as the server binds) to a port the
// system chooses; -1 on failure.
int BindAnyPort(uint16_t* port)
{
    // Not inherited by programs a test starts: they would hold the port too.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    *port = ntohs(address.sin_port);
    return fd;
}

} // namespace

bool CanConnect(uint16_t port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

BusyPort::BusyPort()
{
    mSocket = BindAnyPort(&mPort);
    EXPECT_GE(mSocket, 0) << "cannot bind a port to keep busy";
    if (mSocket >= 0) {
        EXPECT_EQ(::listen(mSocket, 4), 0);
    }
}

BusyPort::~BusyPort()
{
    Release();
}

void BusyPort::Release()
{
    if (mSocket >= 0)
        ::close(mSocket);
    mSocket = -1;
}
