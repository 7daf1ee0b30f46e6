// Pictures of the windows as the screen shows them, kept under the build
// directory (screenshots/) for a person to look at.
#include "gui/MainWindowFixture.h"

#include "Common/src/lib/Log.h"
#include "Common/src/lib/Logger.h"
#include "app/support/EventWait.h"
#include "gui/AboutDlg.h"
#include "gui/support/GuiTestMain.h"
#include "gui/support/Screenshot.h"

#include <wx/button.h>
#include <wx/richtext/richtextctrl.h>

namespace {

class ScreenshotTest : public LoggedMainWindowFixture
{
protected:
    void SetUp() override
    {
        // A link key, so that the log shows a station's ordinary day.
        WriteWholeFile("settings.ini", "[Link]\nkey=0123456789ABCDEF\n");
        LoggedMainWindowFixture::SetUp();
    }

    // A running window with a few messages of each kind in its log.
    void OpenBusyWindow()
    {
        MainDlg* window = Open(FindFreePort());
        ASSERT_TRUE(window->GetSupervisor().HasServer());
        LogMessage("Station %u authenticated (RTT = %u ms, RSSI = %d dBm)", 12u, 184u, -71);
        LogMessage("Successfully received %u data packets from station %u", 3u, 12u);
        LogError("Invalid CRC received");
        LogMessage("Station %u has disconnected", 12u);
        auto* view = dynamic_cast<wxRichTextCtrl*>(window->FindWindow("text"));
        ASSERT_TRUE(RunEventsUntil([&] { return view->GetValue().Contains("has disconnected"); }, kWaitMs));
    }

    void ExpectRendered(const wxImage& image, const std::string& name, const wxSize& size)
    {
        const std::string path = SaveScreenshot(image, name);
        std::string why;
        EXPECT_TRUE(LooksRendered(image, &why)) << path << ": " << why;
        EXPECT_EQ(image.GetSize(), size) << path;
        RecordProperty(name, path);
    }
};

TEST_F(ScreenshotTest, MainWindowAtItsDefaultSize)
{
    OpenBusyWindow();
    ExpectRendered(CaptureWindow(mWindow), "main-window", wxSize(450, 500));
}

TEST_F(ScreenshotTest, MainWindowResizedByTheOperator)
{
    OpenBusyWindow();
    CaptureWindow(mWindow);
    mWindow->SetSize(760, 420);
    ExpectRendered(CaptureWindow(mWindow), "main-window-resized", wxSize(760, 420));
}

TEST_F(ScreenshotTest, AboutBoxOverTheMainWindow)
{
    MainDlg* window = Open(0);
    RunEventsFor(100);
    wxImage picture;
    wxSize size;
    // The box is really shown; once it is on screen it is photographed and
    // dismissed with its OK button.
    AllowRealDialogs real;
    window->CallAfter([&] {
        ASSERT_TRUE(RunEventsUntil([] { return AboutDlg::GetCurrent() && AboutDlg::GetCurrent()->IsShown(); },
                                   kWaitMs));
        AboutDlg* about = AboutDlg::GetCurrent();
        picture = CaptureWindow(about);
        size = about->GetSize();
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(about->FindWindow(wxID_OK));
        about->FindWindow(wxID_OK)->GetEventHandler()->ProcessEvent(ok);
    });
    wxCommandEvent aboutItem(wxEVT_MENU, wxID_ABOUT);
    window->ProcessWindowEvent(aboutItem);

    EXPECT_EQ(AboutDlg::GetCurrent(), nullptr);
    ExpectRendered(picture, "about-box", size);
}

} // namespace
