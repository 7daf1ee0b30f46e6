#pragma once

#include "Common/src/lib/LogCapture.h"
#include "tests/support/ListeningPorts.h"
#include "tests/support/TempWorkDir.h"
#include "gui/MainDlg.h"

#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <string>

class wxButton;

// Short enough for a test, far enough apart to tell a restart from a retry.
constexpr unsigned kRestartMs = 800;
constexpr unsigned kRetryMs = 150;
constexpr int kWaitMs = 5000;

const char* const kRunningRefusal = "The server is running.\nPlease stop it to close the application.";

// A main window in a private working directory (with the pictures), with its
// own settings.ini as the global configuration and the log captured.
class MainWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    MainDlg* Open(uint32_t port);
    // Clicks an enabled button of the window, as the operator would.
    void Click(int id);
    wxButton* Button(int id) const;
    bool IsEnabled(int id) const;
    // Requests a close through the close box (vetoable) or through Quit.
    void RequestClose();
    void ChooseQuit();
    bool AwaitClosed();
    // Stops a server that is still running and destroys the window.
    void CloseForGood();

    TempWorkDir mDir;
    LogCapture mLog;
    wxWeakRef<MainDlg> mWindow;
};

// The same, with the message log writing into the window's view.
class LoggedMainWindowFixture : public MainWindowFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
};

std::string Text(const char* format, unsigned value);
