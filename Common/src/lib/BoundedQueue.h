#pragma once

#include <wx/thread.h>

#include <cstdint>
#include <memory>

// Fixed-capacity FIFO of untyped pointers shared by any number of producers and
// consumers; the inbox of both writer threads. The queue never owns what its
// pointers point to: whoever destroys a non-empty queue must drain it first.
//
// A producer first takes a unit of `mFree` and only then the lock, so a full
// queue makes producers wait without holding the lock and consumers always get
// through (and the other way round with `mFilled`).
class BoundedQueue
{
public:
    explicit BoundedQueue(uint32_t capacity);
    ~BoundedQueue();

    BoundedQueue(const BoundedQueue&) = delete;
    BoundedQueue& operator=(const BoundedQueue&) = delete;

    // Stores item at the tail. Waits for a free slot for ever when timeoutMs is
    // 0, else at most timeoutMs; false (queue unchanged) when no slot came.
    bool Push(void* item, uint32_t timeoutMs);

    // Takes the head into *item. Same waiting rule as Push; on false *item is
    // left untouched.
    bool Pop(void** item, uint32_t timeoutMs);

    uint32_t GetCapacity() const { return mCapacity; }

private:
    static bool WaitFor(wxSemaphore& semaphore, uint32_t timeoutMs);

    std::unique_ptr<void*[]> mRing;
    uint32_t mCount = 0;
    uint32_t mWriteIndex = 0;
    uint32_t mReadIndex = 0;
    const uint32_t mCapacity;
    wxSemaphore mFilled;
    wxSemaphore mFree;
    // A semaphore of maximum 1 rather than a mutex: it only ever guards one
    // store or one take, taken and given back by the same thread.
    wxSemaphore mLock;
};
