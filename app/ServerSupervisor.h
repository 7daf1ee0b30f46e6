#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <cstdint>
#include <functional>
#include <memory>

class KestrelServer;

// How often a running server is restarted and a port that could not be opened
// is tried again.
struct SupervisionIntervals
{
    unsigned restartMs = 12u * 60u * 60u * 1000u;
    unsigned retryMs = 5u * 1000u;
};

// Keeps one listening server on a port with a single timer: restarts it at a
// fixed interval while it runs, and retries a port that could not be opened.
// Needs no display, so the desktop window and the headless server share it.
//
//   Idle      no server, no timer
//   Running   server held, restart timer pending
//   Retrying  no server, retry timer pending
//
// Every call happens on the thread that runs the event loop.
class ServerSupervisor : public wxEvtHandler
{
public:
    static constexpr int kTimerId = 5999;

    using Intervals = SupervisionIntervals;

    // Told true when a server has started listening and false when Stop() has
    // ended supervision. A failed attempt tells nothing: while a port is being
    // retried, the controls keep the state they had before the failure.
    using RunningHandler = std::function<void(bool running)>;

    // timerOwner receives the timer's events (identifier kTimerId) and must pass
    // them on to OnTimer(); with none, the supervisor takes them itself.
    explicit ServerSupervisor(wxEvtHandler* timerOwner = nullptr, const Intervals& intervals = Intervals());
    // Stops the timer and, should one still exist, the server.
    ~ServerSupervisor() override;

    ServerSupervisor(const ServerSupervisor&) = delete;
    ServerSupervisor& operator=(const ServerSupervisor&) = delete;

    void SetRunningHandler(RunningHandler handler);

    // The port the server should run on; 0 means that none is known.
    void SetPort(uint32_t port);
    uint32_t GetPort() const { return mPort; }

    // Opens a new server on the port. When the port cannot be opened it is
    // reported, and with retry it is tried again after the retry interval.
    void OpenPort(bool retry);
    // One tick of the timer: restart (or retry) on the same port.
    void OnTimer();
    // Stops the timer and the server and forgets the port.
    void Stop();

    // True while a listening server exists, including one still being stopped.
    bool HasServer() const;
    // The interval of the pending timer in milliseconds, 0 when none is pending.
    int GetPendingInterval() const;
    // The server now held, or null.
    const KestrelServer* GetServer() const { return mServer.get(); }

protected:
    // Stops the server's thread and waits for it to end. The wait may dispatch
    // events, so a command of the operator can run in the middle of it.
    virtual void WaitForStop(KestrelServer& server);

private:
    void OnOwnTimer(wxTimerEvent& event);
    void ArmTimer(unsigned intervalMs);
    // Stops the server's thread, waits for it and deletes it.
    void StopAndDelete(std::unique_ptr<KestrelServer> server);
    void TellRunning(bool running);

    Intervals mIntervals;
    std::unique_ptr<wxTimer> mTimer;
    std::unique_ptr<KestrelServer> mServer;
    uint32_t mPort = 0;
    // Servers taken out of mServer whose thread is still being waited for.
    unsigned mStoppingServers = 0;
    // Counts the commands (open, stop). Waiting for a server to stop may let
    // the event loop run an operator's command; a restart that sees this count
    // change during its wait gives way to that command.
    unsigned mCommandCount = 0;
    RunningHandler mRunningHandler;
};
