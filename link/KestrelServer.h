#pragma once

#include "link/LinkKey.h"
#include "link/SocketPtr.h"

#include <wx/thread.h>

#include <atomic>
#include <cstdint>
#include <memory>

// The listening server: owns the listening socket and a joinable thread that
// accepts stations, starting one detached KestrelClient session per connection.
// Created, started, stopped and deleted by the GUI thread (or the headless
// server's main thread).
class KestrelServer : public wxThread
{
public:
    // Binds and listens on every local IPv4 address at once; the thread is not
    // started. A port above 65535 is refused (IsListening() is then false).
    explicit KestrelServer(uint32_t port);
    ~KestrelServer() override;

    // True when the listening socket is bound and listening.
    bool IsListening() const;
    // Reads the link key, then runs the accept thread. Call once, only after
    // IsListening() returned true.
    void Start();
    // Asks the accept thread to end and waits for it, yielding to the event loop
    // while it waits; the listening socket is closed when this returns. Running
    // sessions go on.
    void Stop();

    uint32_t GetPort() const { return mPort; }
    // The port actually bound (differs from GetPort() only for port 0); 0 when not listening.
    uint16_t GetBoundPort() const;

protected:
    ExitCode Entry() override;

private:
    void StartSession(wxSocketBase* accepted);

    std::atomic<bool> mRunning{false};
    bool mStarted = false;
    uint32_t mPort;
    SocketPtr<wxSocketServer> mSocket;
    // Read at Start so that a corrected settings.ini is taken at the next start;
    // null when no valid key is set, which makes every authentication fail.
    std::shared_ptr<const LinkKey> mKey;
};
