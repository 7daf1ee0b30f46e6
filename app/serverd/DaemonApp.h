#pragma once

#include "app/ServerSupervisor.h"

#include <wx/app.h>

#include <cstdint>
#include <memory>

// The station service without a window: the same writers, server and
// supervision as the desktop application, driven by a console event loop.
class DaemonApp : public wxAppConsole
{
public:
    explicit DaemonApp(uint32_t port);

    bool OnInit() override;
    int OnExit() override;

private:
    static void OnStopSignal(int signal);

    uint32_t mPort;
    bool mSocketsReady = false;
    bool mWritersStarted = false;
    std::unique_ptr<ServerSupervisor> mSupervisor;
};
