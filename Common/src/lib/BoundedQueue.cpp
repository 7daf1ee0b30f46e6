/*
 * A ring of void pointers under three semaphores: mFree counts empty slots, mFilled counts stored
 * items, and mLock serialises index updates. Push and Pop each take one unit of their counter,
 * touch the ring under mLock, then post the other counter.
 */
#include "Common/src/lib/BoundedQueue.h"

BoundedQueue::BoundedQueue(uint32_t capacity)
    : mRing(new void*[capacity]())
    , mCapacity(capacity)
    , mFilled(0, static_cast<int>(capacity))
    , mFree(static_cast<int>(capacity), static_cast<int>(capacity))
    , mLock(1, 1)
{
}

BoundedQueue::~BoundedQueue() = default;

bool BoundedQueue::WaitFor(wxSemaphore& semaphore, uint32_t timeoutMs)
{
    // A timeout of 0 waits with no limit; a timeout or any other semaphore error gives false.
    const wxSemaError result = timeoutMs == 0 ? semaphore.Wait() : semaphore.WaitTimeout(timeoutMs);
    return result == wxSEMA_NO_ERROR;
}

bool BoundedQueue::Push(void* item, uint32_t timeoutMs)
{
    if (!WaitFor(mFree, timeoutMs))
        return false;

    mLock.Wait();
    mRing[mWriteIndex] = item;
    ++mCount;
    if (++mWriteIndex == mCapacity)
        mWriteIndex = 0;
    mLock.Post();

    mFilled.Post();
    return true;
}

bool BoundedQueue::Pop(void** item, uint32_t timeoutMs)
{
    if (!WaitFor(mFilled, timeoutMs))
        return false;

    mLock.Wait();
    *item = mRing[mReadIndex];
    --mCount;
    if (++mReadIndex == mCapacity)
        mReadIndex = 0;
    mLock.Post();

    mFree.Post();
    return true;
}
