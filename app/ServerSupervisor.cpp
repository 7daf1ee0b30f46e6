#include "app/ServerSupervisor.h"

#include "Common/src/lib/Log.h"
#include "link/KestrelServer.h"

#include <utility>

ServerSupervisor::ServerSupervisor(wxEvtHandler* timerOwner, const Intervals& intervals)
    : mIntervals(intervals)
{
    if (!timerOwner) {
        timerOwner = this;
        Bind(wxEVT_TIMER, &ServerSupervisor::OnOwnTimer, this, kTimerId);
    }
    // One timer object for the supervisor's whole life: a tick stops it rather
    // than deleting it, since it is still inside its own notification then.
    mTimer = std::make_unique<wxTimer>(timerOwner, kTimerId);
}

ServerSupervisor::~ServerSupervisor()
{
    mTimer->Stop();
    StopAndDelete(std::move(mServer));
}

void ServerSupervisor::SetRunningHandler(RunningHandler handler)
{
    mRunningHandler = std::move(handler);
}

void ServerSupervisor::SetPort(uint32_t port)
{
    mPort = port;
}

void ServerSupervisor::OpenPort(bool retry)
{
    const unsigned command = ++mCommandCount;
    // A pending retry is superseded by this attempt, whatever its outcome.
    mTimer->Stop();
    // Never leave a server running without supervision: it would keep its port
    // and its thread for the rest of the program.
    StopAndDelete(std::move(mServer));
    if (command != mCommandCount)
        return;

    auto server = std::make_unique<KestrelServer>(mPort);
    if (server->IsListening()) {
        mServer = std::move(server);
        ArmTimer(mIntervals.restartMs);
        mServer->Start();
        TellRunning(true);
        return;
    }

    LogError("Could not open port %u", mPort);
    server.reset();
    if (retry) {
        const unsigned seconds = (mIntervals.retryMs + 999u) / 1000u;
        LogMessage("Retrying in %u seconds", seconds);
        ArmTimer(mIntervals.retryMs);
    }
}

void ServerSupervisor::OnTimer()
{
    mTimer->Stop();
    if (mPort == 0) {
        LogError("Don't know on which port the server should be running on");
        return;
    }
    LogMessage("Restarting server on port %u", mPort);

    const unsigned command = ++mCommandCount;
    StopAndDelete(std::move(mServer));
    // The operator stopped (or restarted) the server while this restart was
    // waiting for the old one: the operator's command wins.
    if (command != mCommandCount)
        return;
    OpenPort(true);
}

void ServerSupervisor::Stop()
{
    ++mCommandCount;
    mTimer->Stop();
    StopAndDelete(std::move(mServer));
    mPort = 0;
    TellRunning(false);
}

bool ServerSupervisor::HasServer() const
{
    return mServer != nullptr || mStoppingServers > 0;
}

int ServerSupervisor::GetPendingInterval() const
{
    return mTimer->IsRunning() ? mTimer->GetInterval() : 0;
}

void ServerSupervisor::OnOwnTimer(wxTimerEvent&)
{
    OnTimer();
}

void ServerSupervisor::ArmTimer(unsigned intervalMs)
{
    mTimer->Stop();
    mTimer->Start(static_cast<int>(intervalMs), wxTIMER_CONTINUOUS);
}

void ServerSupervisor::StopAndDelete(std::unique_ptr<KestrelServer> server)
{
    if (!server)
        return;
    // While the thread is waited for, the server no longer sits in mServer (so
    // a command handled meanwhile cannot wait for it a second time) but still
    // counts as existing (so the window still refuses to close).
    ++mStoppingServers;
    WaitForStop(*server);
    --mStoppingServers;
}

void ServerSupervisor::WaitForStop(KestrelServer& server)
{
    server.Stop();
}

void ServerSupervisor::TellRunning(bool running)
{
    if (mRunningHandler)
        mRunningHandler(running);
}
