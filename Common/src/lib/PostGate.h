#pragma once

#include <condition_variable>
#include <mutex>

// Guards a writer thread's instance against the threads that post to it.
// A poster holds a Pass while it uses the instance; the owner closes the gate
// before it stops and deletes the instance. Closing refuses new passes and
// waits until every pass already given out is returned, so no poster can be
// inside the instance when it goes, and a poster that comes too late is told
// so at once instead of touching freed memory or blocking for ever.
class PostGate
{
public:
    class Pass
    {
    public:
        explicit Pass(PostGate& gate);
        ~Pass();
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

        // true when the gate was open: the instance may be used until the
        // pass goes out of scope.
        explicit operator bool() const { return mAdmitted; }

    private:
        PostGate& mGate;
        const bool mAdmitted;
    };

    void Open();
    // Refuses new passes, then waits for the passes given out to come back.
    // The instance must keep serving them meanwhile (a poster may be waiting
    // for room in its inbox).
    void Close();
    bool IsOpen() const;

private:
    bool Enter();
    void Leave();

    mutable std::mutex mMutex;
    std::condition_variable mAllLeft;
    bool mOpen = false;
    unsigned mInside = 0;
};
