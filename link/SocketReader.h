#pragma once

#include <wx/socket.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// Hands out a connection's bytes one at a time from a buffer that one read
// fills with whatever has arrived, so that a byte costs no system call. Each
// refill waits at most the timeout (see ReadAvailable).
class SocketReader
{
public:
    SocketReader(wxSOCKET_T fd, std::size_t capacity, int timeoutMs);

    // False when the buffer could not be allocated.
    bool IsOk() const { return mBuffer != nullptr; }

    bool ReadByte(uint8_t* byte)
    {
        if (mNext == mEnd && !Refill())
            return false;
        *byte = mBuffer[mNext++];
        return true;
    }

    // count bytes, however the network splits them.
    bool ReadExact(uint8_t* bytes, std::size_t count);

    // Why the last read failed; wxSOCKET_NOERROR when the peer closed.
    wxSocketError GetLastError() const { return mLastError; }

private:
    bool Refill();

    wxSOCKET_T mFd;
    std::size_t mCapacity;
    int mTimeoutMs;
    std::unique_ptr<uint8_t[]> mBuffer;
    std::size_t mNext = 0;
    std::size_t mEnd = 0;
    wxSocketError mLastError = wxSOCKET_NOERROR;
};
