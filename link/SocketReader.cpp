/*
 * Serves bytes from mBuffer between mNext and mEnd; when they meet, Refill replaces the whole
 * buffer with one ReadAvailable call, bounded by the timeout.
 */
#include "link/SocketReader.h"

#include "link/SocketIo.h"

#include <algorithm>
#include <cstring>
#include <new>

// A failed allocation is left for IsOk to report.
SocketReader::SocketReader(wxSOCKET_T fd, std::size_t capacity, int timeoutMs)
    : mFd(fd)
    , mCapacity(capacity)
    , mTimeoutMs(timeoutMs)
    , mBuffer(new (std::nothrow) uint8_t[capacity])
{
}

bool SocketReader::Refill()
{
    mNext = 0;
    // On failure mEnd is 0, so the next call tries another refill.
    mEnd = ReadAvailable(mFd, mBuffer.get(), mCapacity, mTimeoutMs, &mLastError);
    return mEnd > 0;
}

bool SocketReader::ReadExact(uint8_t* bytes, std::size_t count)
{
    std::size_t got = 0;
    while (got < count) {
        if (mNext == mEnd && !Refill())
            return false;
        // With 3 bytes wanted and 5 buffered, 3 are taken; with 10 wanted and 5 buffered, 5 are
        // taken and the loop refills.
        const std::size_t take = std::min(count - got, mEnd - mNext);
        std::memcpy(bytes + got, mBuffer.get() + mNext, take);
        mNext += take;
        got += take;
    }
    return true;
}
