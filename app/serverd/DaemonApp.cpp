#include "app/serverd/DaemonApp.h"

#include "Common/src/lib/Log.h"
#include "Common/src/lib/Logger.h"
#include "Common/src/lib/datalogger.h"
#include "app/WorkingDirectories.h"
#include "link/KestrelClient.h"

#include <wx/socket.h>

#include <csignal>
#include <cstdio>

DaemonApp::DaemonApp(uint32_t port)
    : mPort(port)
{
}

bool DaemonApp::OnInit()
{
    // The toolkit's own command-line parsing is not used: main() has read the options.
    if (!wxSocketBase::Initialize()) {
        std::fprintf(stderr, "norvane-serverd: sockets are not available\n");
        return false;
    }
    mSocketsReady = true;
    if (!CreateWorkingDirectories()) {
        std::fprintf(stderr, "norvane-serverd: cannot create %s and %s in the working directory\n", kDataDirectory,
                     kLogDirectory);
        return false;
    }

    Logger::SetEchoToStdout(true);
    Logger::Start();
    DataLogger::Start();
    mWritersStarted = true;
    Logger::PostSeparator();

    // The handlers run from the event loop, not in signal context.
    SetSignalHandler(SIGTERM, &DaemonApp::OnStopSignal);
    SetSignalHandler(SIGINT, &DaemonApp::OnStopSignal);

    mSupervisor = std::make_unique<ServerSupervisor>();
    mSupervisor->SetPort(mPort);
    mSupervisor->OpenPort(true);
    return true;
}

void DaemonApp::OnStopSignal(int)
{
    // wxTheApp would name the GUI application class, which a console program lacks.
    if (wxAppConsole* app = wxAppConsole::GetInstance())
        app->ExitMainLoop();
}

int DaemonApp::OnExit()
{
    // Same order as the desktop application's shutdown: the server, then the
    // sessions it left running, then the data writer (every buffered line to
    // its file), the message log last.
    if (mSupervisor) {
        mSupervisor->Stop();
        mSupervisor.reset();
    }
    if (!KestrelClient::EndAllSessions())
        LogError("Some station sessions did not end in time");
    if (mWritersStarted) {
        DataLogger::Stop();
        Logger::Stop();
    }
    if (mSocketsReady)
        wxSocketBase::Shutdown();
    return wxAppConsole::OnExit();
}
