/*
 * Tracks live sessions, each mapped to its socket under one mutex. A session calls Add when built,
 * ForgetSocket before destroying its socket, and Remove when destroyed, which wakes EndAll. EndAll
 * sets mEnding, shuts down every known socket and waits on mRemoved until the map empties.
 */
#include "link/SessionRegistry.h"

#include <wx/socket.h>

#include <sys/socket.h>

#include <chrono>

namespace {

// Only shuts the connection down; the owning session's thread still destroys the socket, while its
// blocked read or write returns.
void ShutDown(wxSocketBase* socket)
{
    if (socket && socket->IsOk())
        ::shutdown(static_cast<int>(socket->GetSocket()), SHUT_RDWR);
}

} // namespace

SessionRegistry& SessionRegistry::Instance()
{
    static SessionRegistry registry;
    return registry;
}

void SessionRegistry::Add(const void* session, wxSocketBase* socket)
{
    std::lock_guard<std::mutex> lock(mMutex);
    // Keyed by session pointer: a second Add for the same session replaces its socket.
    mSessions[session] = socket;
    // A connection accepted while shutting down is ended at once.
    if (mEnding)
        ShutDown(socket);
}

void SessionRegistry::ForgetSocket(const void* session)
{
    std::lock_guard<std::mutex> lock(mMutex);
    auto found = mSessions.find(session);
    if (found != mSessions.end())
        found->second = nullptr;
}

void SessionRegistry::Remove(const void* session)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mSessions.erase(session);
    mRemoved.notify_all();
}

bool SessionRegistry::EndAll(int timeoutMs)
{
    std::unique_lock<std::mutex> lock(mMutex);
    mEnding = true;
    for (auto& entry : mSessions)
        ShutDown(entry.second);
    // wait_for releases the mutex while waiting so Remove can run, and rechecks the predicate on
    // each wake; with no sessions it returns true at once.
    const bool allGone = mRemoved.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return mSessions.empty(); });
    // Cleared after the wait, so connections added later are no longer shut down on arrival.
    mEnding = false;
    return allGone;
}

unsigned SessionRegistry::Count()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<unsigned>(mSessions.size());
}
