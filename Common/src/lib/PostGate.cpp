/*
 * Counts posters inside under one mutex: Enter admits only while open, Leave wakes Close when the
 * count reaches zero, and Pass pairs the two by scope.
 */
#include "Common/src/lib/PostGate.h"

PostGate::Pass::Pass(PostGate& gate)
    : mGate(gate)
    , mAdmitted(gate.Enter())
{
}

PostGate::Pass::~Pass()
{
    if (mAdmitted)
        mGate.Leave();
}

void PostGate::Open()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mOpen = true;
}

void PostGate::Close()
{
    std::unique_lock<std::mutex> lock(mMutex);
    mOpen = false;
    // Returns at once when nobody is inside; the predicate also absorbs spurious wakeups.
    mAllLeft.wait(lock, [this] { return mInside == 0; });
}

bool PostGate::IsOpen() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mOpen;
}

bool PostGate::Enter()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (!mOpen)
        return false;
    ++mInside;
    return true;
}

void PostGate::Leave()
{
    std::lock_guard<std::mutex> lock(mMutex);
    if (--mInside == 0)
        mAllLeft.notify_all();
}
