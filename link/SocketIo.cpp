#include "link/SocketIo.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

namespace {

// Waits until the descriptor is ready for the given events; false (with the
// error set) on a timeout or a failure of the wait itself.
bool WaitReady(wxSOCKET_T fd, short events, int timeoutMs, wxSocketError* error)
{
    pollfd entry{static_cast<int>(fd), events, 0};
    for (;;) {
        const int ready = ::poll(&entry, 1, timeoutMs);
        if (ready > 0)
            return true;
        if (ready == 0) {
            *error = wxSOCKET_TIMEDOUT;
            return false;
        }
        if (errno != EINTR) {
            *error = wxSOCKET_IOERR;
            return false;
        }
    }
}

} // namespace

std::size_t ReadAvailable(wxSOCKET_T fd, uint8_t* buffer, std::size_t capacity, int timeoutMs, wxSocketError* error)
{
    *error = wxSOCKET_NOERROR;
    for (;;) {
        if (!WaitReady(fd, POLLIN, timeoutMs, error))
            return 0;
        const ssize_t got = ::recv(static_cast<int>(fd), buffer, capacity, MSG_DONTWAIT);
        if (got > 0)
            return static_cast<std::size_t>(got);
        if (got == 0)
            return 0; // closed by the peer: no error, the transfer just ended short
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
            continue;
        *error = wxSOCKET_IOERR;
        return 0;
    }
}

bool WriteAll(wxSOCKET_T fd, const uint8_t* bytes, std::size_t count, int timeoutMs, wxSocketError* error)
{
    *error = wxSOCKET_NOERROR;
    std::size_t sent = 0;
    while (sent < count) {
        if (!WaitReady(fd, POLLOUT, timeoutMs, error))
            return false;
        const ssize_t n = ::send(static_cast<int>(fd), bytes + sent, count - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
            continue;
        *error = wxSOCKET_IOERR;
        return false;
    }
    return true;
}
