/*
 * Gives each window test a main dialog with short supervision intervals, a file-based global
 * configuration and a teardown that leaves no window behind. SetUp installs the configuration
 * before any window can read it. Open keeps the window only in a weak reference, so every helper
 * sees null once the toolkit has destroyed it. TearDown stops any running server and destroys the
 * window through CloseForGood before removing the configuration.
 */
#include "gui/MainWindowFixture.h"

#include "Common/src/lib/Logger.h"
#include "app/support/EventWait.h"
#include "app/support/ProgramImages.h"
#include "gui/support/ClickButton.h"

#include <wx/button.h>
#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/fileconf.h>

#include <cstdio>

std::string Text(const char* format, unsigned value)
{
    char text[256];
    // snprintf truncates past 255 characters, and a format with no conversion comes back
    // unchanged.
    std::snprintf(text, sizeof text, format, value);
    return text;
}

void MainWindowFixture::SetUp()
{
    LinkProgramImages();
    // Set returns the previous global configuration, deleted here; the relative-path flag resolves
    // settings.ini in the current working directory.
    delete wxConfigBase::Set(new wxFileConfig("Norvane Data Server", "Norvane SARL", "settings.ini", wxEmptyString,
                                              wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH));
}

void MainWindowFixture::TearDown()
{
    CloseForGood();
    delete wxConfigBase::Set(nullptr);
}

MainDlg* MainWindowFixture::Open(uint32_t port)
{
    MainDlg* window = new MainDlg(port, SupervisionIntervals{kRestartMs, kRetryMs});
    mWindow = window;
    window->Show();
    return window;
}

wxButton* MainWindowFixture::Button(int id) const
{
    // Null after the window is destroyed, or when no child has this id or it is not a wxButton.
    return mWindow ? dynamic_cast<wxButton*>(mWindow->FindWindow(id)) : nullptr;
}

bool MainWindowFixture::IsEnabled(int id) const
{
    wxButton* button = Button(id);
    return button && button->IsEnabled();
}

void MainWindowFixture::Click(int id)
{
    ClickButton(mWindow.get(), id);
}

void MainWindowFixture::RequestClose()
{
    ASSERT_TRUE(mWindow);
    mWindow->Close(false);
}

void MainWindowFixture::ChooseQuit()
{
    ASSERT_TRUE(mWindow);
    wxCommandEvent quit(wxEVT_MENU, wxID_EXIT);
    quit.SetEventObject(mWindow.get());
    mWindow->ProcessWindowEvent(quit);
}

bool MainWindowFixture::AwaitClosed()
{
    return RunEventsUntil([this] { return !mWindow; }, kWaitMs);
}

void MainWindowFixture::CloseForGood()
{
    if (!mWindow)
        return;
    // ClickButton fails on a disabled button, so Stop is clicked only when enabled.
    if (IsEnabled(MainDlg::ID_STOP_SERVER))
        Click(MainDlg::ID_STOP_SERVER);
    // Destroy defers deletion, so AwaitClosed pumps events until the weak reference clears.
    mWindow->Destroy();
    EXPECT_TRUE(AwaitClosed());
}

void LoggedMainWindowFixture::SetUp()
{
    MainWindowFixture::SetUp();
    ASSERT_TRUE(wxMkdir("./log"));
    Logger::Start();
}

void LoggedMainWindowFixture::TearDown()
{
    MainWindowFixture::TearDown();
    Logger::Stop();
}
