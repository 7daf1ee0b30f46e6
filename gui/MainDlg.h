#pragma once

#include "app/ServerSupervisor.h"

#include <wx/frame.h>

#include <cstdint>
#include <memory>

class wxButton;
class wxRichTextCtrl;

// The application's window: the on-screen message log, the port prompt and the
// Start/Stop buttons of the listening server. The supervision itself (the
// server, the restart and retry timer, the port) lives in ServerSupervisor; the
// window passes its commands on and mirrors the server's state in its buttons.
class MainDlg : public wxFrame
{
public:
    enum
    {
        ID_START_SERVER = 0,
        ID_STOP_SERVER = 1,
        ID_CLEAR_LOG = 2,
        ID_SERVER_TIMER = ServerSupervisor::kTimerId,
    };

    // A port other than 0 starts the server at once, retrying while the port
    // cannot be opened. The window is not shown yet.
    explicit MainDlg(uint32_t port, const ServerSupervisor::Intervals& intervals = ServerSupervisor::Intervals());
    // Saves the window's size.
    ~MainDlg() override;

    // Opens the listening server on the current port.
    void OpenPort(bool retry);

    // The system asks the program to end (SIGTERM at logout or shutdown): the
    // server is stopped and the window closes without asking, so that the
    // application's shutdown still writes every buffered measurement.
    void CloseForSystemShutdown();

    const ServerSupervisor& GetSupervisor() const { return *mSupervisor; }

private:
    void CreateMenus();
    void CreateControls();
    void ShowServerRunning(bool running);

    void OnQuit(wxCommandEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnStartServer(wxCommandEvent& event);
    void OnStopServer(wxCommandEvent& event);
    void OnClearLog(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnServerTimer(wxTimerEvent& event);

    std::unique_ptr<ServerSupervisor> mSupervisor;
    wxButton* mStartButton = nullptr;
    wxButton* mStopButton = nullptr;
    wxRichTextCtrl* mLogText = nullptr;

    wxDECLARE_EVENT_TABLE();
};
