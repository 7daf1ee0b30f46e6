#pragma once

#include <cstddef>
#include <cstdint>

// Hands out a socket's bytes one at a time from a buffer filled by bulk
// reads, so that a byte costs no system call. Waits at most timeoutMs for
// each refill.
class BufferedSocketReader
{
public:
    BufferedSocketReader(int fd, int timeoutMs)
        : mFd(fd)
        , mTimeoutMs(timeoutMs)
    {
    }

    // One byte; false when the peer has closed, the wait timed out or the
    // socket failed.
    bool ReadByte(uint8_t* byte)
    {
        if (mNext == mEnd && !Refill())
            return false;
        *byte = mBuffer[mNext++];
        return true;
    }

    // count bytes; false as for ReadByte.
    bool ReadExact(uint8_t* bytes, std::size_t count);

private:
    bool Refill();

    int mFd;
    int mTimeoutMs;
    uint8_t mBuffer[65536];
    std::size_t mNext = 0;
    std::size_t mEnd = 0;
};
