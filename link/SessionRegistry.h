#pragma once

#include <condition_variable>
#include <map>
#include <mutex>

class wxSocketBase;

// The station sessions alive now and their connections, so that shutdown can
// end them before the writers they report to stop. Sessions share nothing
// else; the registry's lock is held only around these bookkeeping steps.
class SessionRegistry
{
public:
    static SessionRegistry& Instance();

    void Add(const void* session, wxSocketBase* socket);
    // The session is about to destroy its socket: never touch it again.
    void ForgetSocket(const void* session);
    void Remove(const void* session);

    // Shuts down every registered connection (a blocked read then returns at
    // once) and waits up to timeoutMs for every session to be removed.
    bool EndAll(int timeoutMs);
    unsigned Count();

private:
    SessionRegistry() = default;

    std::mutex mMutex;
    std::condition_variable mRemoved;
    std::map<const void*, wxSocketBase*> mSessions;
    bool mEnding = false;
};
