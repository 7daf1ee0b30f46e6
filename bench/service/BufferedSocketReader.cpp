/*
 * Fills the reader's buffer in bulk: Refill waits up to the timeout with poll, takes whatever one
 * recv returns and restarts the cursor at the buffer's start; ReadExact just repeats ReadByte.
 */
#include "bench/service/BufferedSocketReader.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>

bool BufferedSocketReader::ReadExact(uint8_t* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i)
        if (!ReadByte(bytes + i))
            return false;
    return true;
}

bool BufferedSocketReader::Refill()
{
    for (;;) {
        pollfd p{mFd, POLLIN, 0};
        const int ready = ::poll(&p, 1, mTimeoutMs);
        // An interrupted wait or read is retried, each retry with a fresh full timeout.
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = ::recv(mFd, mBuffer, sizeof mBuffer, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        mNext = 0;
        mEnd = static_cast<std::size_t>(n);
        return true;
    }
}
