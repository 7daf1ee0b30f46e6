// The main window's construction, menus, settings and log view.
#include "gui/MainWindowFixture.h"

#include "Common/src/lib/Log.h"
#include "Common/src/lib/Logger.h"
#include "app/support/EventWait.h"
#include "gui/support/DialogAnswers.h"
#include "link/KestrelServer.h"
#include "tests/support/FreePort.h"

#include <wx/button.h>
#include <wx/caret.h>
#include <wx/config.h>
#include <wx/display.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/statusbr.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using MainWindowTest = MainWindowFixture;

// Names of a parent's direct children in creation order, so keyboard order is checked in one
// comparison.
std::vector<std::string> NamesOfChildren(wxWindow* parent)
{
    std::vector<std::string> names;
    for (wxWindow* child : parent->GetChildren())
        names.emplace_back(child->GetName().utf8_str());
    return names;
}

TEST_F(MainWindowTest, OpensIdleCentredAtItsDefaultSize)
{
    // With port 0 the window opens without a server. It is centred on display 0: on a 1920x1080
    // screen, (1920-450)/2 = 735 and (1080-500)/2 = 290.
    MainDlg* window = Open(0);
    EXPECT_EQ(window->GetTitle(), "Norvane Data Server");
    EXPECT_EQ(window->GetName(), "frame");
    EXPECT_EQ(window->GetSize(), wxSize(450, 500));
    const wxRect screen = wxDisplay(0u).GetGeometry();
    EXPECT_EQ(window->GetPosition(), wxPoint((screen.width - 450) / 2, (screen.height - 500) / 2));
    ASSERT_EQ(window->GetIcons().GetIconCount(), 1u);
    EXPECT_TRUE(window->GetIcons().GetIconByIndex(0).IsOk());
    EXPECT_TRUE(IsEnabled(MainDlg::ID_START_SERVER));
    EXPECT_FALSE(IsEnabled(MainDlg::ID_STOP_SERVER));
    EXPECT_FALSE(window->GetSupervisor().HasServer());
    EXPECT_EQ(window->GetSupervisor().GetPendingInterval(), 0);
}

TEST_F(MainWindowTest, ControlsInKeyboardOrderWithTheirImages)
{
    MainDlg* window = Open(0);
    // The panel's children in tab order are the log view and then the three buttons, which the
    // loop below reaches as controls[i + 1].
    auto* panel = dynamic_cast<wxPanel*>(window->FindWindow("panel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->HasFlag(wxTAB_TRAVERSAL));
    EXPECT_EQ(NamesOfChildren(panel), (std::vector<std::string>{"text", "button", "button", "button"}));

    const wxWindowList& controls = panel->GetChildren();
    auto* log = dynamic_cast<wxRichTextCtrl*>(controls[0]);
    ASSERT_NE(log, nullptr);
    EXPECT_TRUE(log->IsEmpty());
    EXPECT_FALSE(log->IsEditable());
    EXPECT_TRUE(log->HasFlag(wxRE_MULTILINE));
    // The read-only log keeps a caret but hides it.
    ASSERT_NE(log->GetCaret(), nullptr);
    EXPECT_FALSE(log->GetCaret()->IsVisible());

    const struct
    {
        int id;
        const char* label;
    } buttons[] = {{MainDlg::ID_CLEAR_LOG, "Clear Log"},
                   {MainDlg::ID_STOP_SERVER, "Stop Server"},
                   {MainDlg::ID_START_SERVER, "Start Server"}};
    for (size_t i = 0; i < 3; ++i) {
        auto* button = dynamic_cast<wxButton*>(controls[i + 1]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetId(), buttons[i].id);
        EXPECT_EQ(button->GetLabel(), buttons[i].label);
        EXPECT_TRUE(button->GetBitmap().IsOk()) << buttons[i].label;
    }
}

TEST_F(MainWindowTest, LogSpansTheWidthBetweenTheButtonRows)
{
    MainDlg* window = Open(0);
    // Events run first so the layout has settled before any rectangle is read.
    RunEventsFor(100);
    wxWindow* panel = window->FindWindow("panel");
    wxWindow* log = window->FindWindow("text");
    ASSERT_TRUE(panel && log);
    const wxRect start = Button(MainDlg::ID_START_SERVER)->GetRect();
    const wxRect stop = Button(MainDlg::ID_STOP_SERVER)->GetRect();
    const wxRect clear = Button(MainDlg::ID_CLEAR_LOG)->GetRect();
    const wxRect text = log->GetRect();

    // Margins of 12 everywhere: above the start row, between Start and Stop, below the lower of
    // the two, below the log and under Clear. The +1 turns the inclusive GetBottom into the next
    // free row.
    EXPECT_EQ(text.x, 0);
    EXPECT_EQ(text.width, panel->GetClientSize().x);
    EXPECT_EQ(start.y, 12);
    EXPECT_EQ(stop.x - start.GetRight() - 1, 12);
    // The pair of buttons is centred.
    EXPECT_LE(std::abs(start.x - (panel->GetClientSize().x - stop.GetRight() - 1)), 1);
    EXPECT_EQ(text.y, std::max(start.GetBottom(), stop.GetBottom()) + 1 + 12);
    EXPECT_EQ(clear.y, text.GetBottom() + 1 + 12);
    EXPECT_EQ(panel->GetClientSize().y - clear.GetBottom() - 1, 12);
}

TEST_F(MainWindowTest, MenusWithAcceleratorHelpAndImages)
{
    MainDlg* window = Open(0);
    wxMenuBar* bar = window->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 2u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    EXPECT_EQ(bar->GetMenuLabel(1), "&Help");

    const struct
    {
        size_t menu;
        int id;
        const char* label;
        const char* help;
    } items[] = {{0, wxID_EXIT, "&Quit\tCtrl+Q", "Quit Norvane Data Server"},
                 {1, wxID_ABOUT, "&About", "About Norvane Data Server"}};
    for (const auto& expected : items) {
        wxMenu* menu = bar->GetMenu(expected.menu);
        ASSERT_EQ(menu->GetMenuItemCount(), 1u);
        wxMenuItem* item = menu->FindItemByPosition(0);
        EXPECT_EQ(item->GetId(), expected.id);
        EXPECT_EQ(item->GetItemLabel(), expected.label);
        EXPECT_EQ(item->GetHelp(), expected.help);
        EXPECT_TRUE(item->GetBitmap().IsOk()) << expected.label;
    }
    // GetAccel hands back a newly allocated entry that the caller must delete, hence the
    // unique_ptr.
    std::unique_ptr<wxAcceleratorEntry> accelerator(bar->GetMenu(0)->FindItemByPosition(0)->GetAccel());
    ASSERT_TRUE(accelerator);
    EXPECT_EQ(accelerator->GetFlags(), wxACCEL_CTRL);
    EXPECT_EQ(accelerator->GetKeyCode(), 'Q');

    wxStatusBar* status = window->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetFieldsCount(), 1);
    EXPECT_EQ(status->GetName(), "status_line");
}

TEST_F(MainWindowTest, WorksWithoutItsImages)
{
    // A missing picture is reported by the toolkit's own log; keep it quiet here.
    wxLogNull quiet;
    // Removing the images before Open leaves no icon and no button bitmaps, yet the start path
    // still runs: confirming a busy port logs one open error.
    std::filesystem::remove(mDir.GetPath() + "/images");
    MainDlg* window = Open(0);
    EXPECT_EQ(window->GetIcons().GetIconCount(), 0u);
    EXPECT_FALSE(Button(MainDlg::ID_START_SERVER)->GetBitmap().IsOk());
    BusyPort busy;
    // The first argument is the port the prompt must offer, here 10000 with nothing saved; the
    // second is the port entered.
    wxTEST_DIALOG(Click(MainDlg::ID_START_SERVER), PortPromptAnswer::Confirm(10000, busy.GetPort()));
    EXPECT_EQ(mLog.Count('e', Text("Could not open port %u", busy.GetPort())), 1u);
}

TEST_F(MainWindowTest, RemembersItsSizeButNotItsPosition)
{
    MainDlg* window = Open(0);
    // Only width and height are written to the config under /MainDlg. On reopening, the size comes
    // back but the window is centred again, e.g. (1920-640)/2 = 640 and (1080-420)/2 = 330.
    window->SetSize(wxRect(40, 30, 640, 420));
    CloseForGood();
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("/MainDlg/win-width", 0), 640);
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("/MainDlg/win-height", 0), 420);

    window = Open(0);
    EXPECT_EQ(window->GetSize(), wxSize(640, 420));
    const wxRect screen = wxDisplay(0u).GetGeometry();
    EXPECT_EQ(window->GetPosition(), wxPoint((screen.width - 640) / 2, (screen.height - 420) / 2));
}

TEST_F(MainWindowTest, CommandLinePortIsNeverSaved)
{
    BusyPort busy;
    // The port given to Open stands for the command-line port. Even though it is used, closing
    // must leave no server-port entry.
    Open(busy.GetPort());
    CloseForGood();
    EXPECT_FALSE(wxConfigBase::Get()->HasEntry("/MainDlg/server-port"));
}

TEST_F(MainWindowTest, PromptOffersTheLastConfirmedPortAndSavesItEvenIfItFails)
{
    BusyPort first;
    BusyPort second;
    Open(0);
    // The offered port follows the last confirmation: 10000 at first, then first, then second for
    // the cancelled prompt. Both ports are busy, so nothing starts, yet second is saved.
    wxTEST_DIALOG(Click(MainDlg::ID_START_SERVER), PortPromptAnswer::Confirm(10000, first.GetPort()));
    wxTEST_DIALOG(Click(MainDlg::ID_START_SERVER), PortPromptAnswer::Confirm(first.GetPort(), second.GetPort()));
    wxTEST_DIALOG(Click(MainDlg::ID_START_SERVER), PortPromptAnswer::Cancel(second.GetPort()));
    EXPECT_EQ(wxConfigBase::Get()->ReadLong("/MainDlg/server-port", 0), second.GetPort());
    EXPECT_FALSE(mWindow->GetSupervisor().HasServer());
}

TEST_F(MainWindowTest, SystemShutdownStopsTheServerAndClosesWithoutAsking)
{
    // A free port lets Open start the server at once. Binding a new server to the same port after
    // shutdown shows the socket was released.
    const uint16_t port = FindFreePort();
    MainDlg* window = Open(port);
    ASSERT_TRUE(window->GetSupervisor().HasServer());
    // No message box may appear: the fixture fails on any unanswered dialog.
    window->CloseForSystemShutdown();
    EXPECT_TRUE(AwaitClosed());
    // The port is free again: the server is gone, not merely forgotten.
    KestrelServer again(port);
    EXPECT_TRUE(again.IsListening());
}

TEST_F(MainWindowTest, RetryThatLandsWhileThePromptIsOpenDoesNotLeaveAServerBehind)
{
    BusyPort busy;
    // The port is busy at Open, so the server is not yet up when the prompt appears. Inside the
    // prompt the port is freed and the test waits until a server is running. Confirming chosen
    // must then leave only that server: the retried port refuses connections, the chosen one
    // accepts them, and the buttons show a running server.
    const uint16_t retried = busy.GetPort();
    const uint16_t chosen = FindFreePort();
    Open(retried);
    // While the operator hesitates, the port frees and the retry brings the server up.
    const auto retryLands = [&] {
        busy.Release();
        EXPECT_TRUE(RunEventsUntil([&] { return mWindow->GetSupervisor().HasServer(); }, kWaitMs));
    };
    wxTEST_DIALOG(Click(MainDlg::ID_START_SERVER), PortPromptAnswer::Confirm(10000, chosen).WhileOpen(retryLands));

    EXPECT_TRUE(mWindow->GetSupervisor().HasServer());
    EXPECT_EQ(mWindow->GetSupervisor().GetPort(), chosen);
    EXPECT_TRUE(CanConnect(chosen));
    EXPECT_FALSE(CanConnect(retried));
    EXPECT_FALSE(IsEnabled(MainDlg::ID_START_SERVER));
    EXPECT_TRUE(IsEnabled(MainDlg::ID_STOP_SERVER));
}

// --- The log view ---------------------------------------------------------------

class MainWindowLogTest : public LoggedMainWindowFixture
{
protected:
    // The log view is the child named "text"; the result is null if that child is not a rich text
    // control.
    wxRichTextCtrl* View() const { return dynamic_cast<wxRichTextCtrl*>(mWindow->FindWindow("text")); }

    // Lines of the view that hold the given text.
    size_t LinesWith(const std::string& text) const
    {
        // Counts occurrences of text in the whole view, restarting the search one character after
        // each hit. This equals a line count only while each message holds the text once; for
        // example, "second batch 00" matches once among 45 second-batch lines.
        size_t count = 0;
        const std::string all(View()->GetValue().utf8_str());
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
            ++count;
        return count;
    }

    // Polls until the count is exactly equal, giving up after kWaitMs.
    bool AwaitLines(const std::string& text, size_t count)
    {
        return RunEventsUntil([&] { return LinesWith(text) == count; }, kWaitMs);
    }
};

TEST_F(MainWindowLogTest, ClearEmptiesTheViewAndLaterMessagesShowAsUsual)
{
    Open(0);
    for (int i = 0; i < 3; ++i)
        LogMessage("before clearing %d", i);
    ASSERT_TRUE(AwaitLines("before clearing", 3));

    Click(MainDlg::ID_CLEAR_LOG);
    // Checked straight after the click with no events run, so clearing must empty the view
    // synchronously.
    EXPECT_TRUE(View()->IsEmpty());

    LogError("after clearing");
    EXPECT_TRUE(AwaitLines("after clearing", 1));
    EXPECT_EQ(LinesWith("before clearing"), 0u);
    // The log file keeps everything.
    Logger::Stop();
    // The logger is stopped for the read and started again afterwards, so later tests find logging
    // running.
    const std::string file = ReadWholeFile("./log/log.txt");
    Logger::Start();
    EXPECT_NE(file.find("before clearing 2"), std::string::npos);
    EXPECT_NE(file.find("after clearing"), std::string::npos);
}

TEST_F(MainWindowLogTest, TrimmingStartsAfreshFromTheClearedView)
{
    // The view keeps at most 100 messages. Had the view's count of messages
    // survived the clearing, the 40 shown after it would reach that limit and
    // be cut.
    Open(0);
    // After the clear, 45 messages arrive. A count carried over from the 60 would reach 100 after
    // 40 of them and cut the oldest, so "second batch 00" must survive.
    for (int i = 0; i < 60; ++i)
        LogMessage("first batch %02d", i);
    ASSERT_TRUE(AwaitLines("first batch", 60));
    Click(MainDlg::ID_CLEAR_LOG);

    for (int i = 0; i < 45; ++i)
        LogMessage("second batch %02d", i);
    ASSERT_TRUE(AwaitLines("second batch", 45));
    // Extra time so that any delayed trimming would have happened before the counts are taken.
    RunEventsFor(200);
    EXPECT_EQ(LinesWith("second batch"), 45u);
    EXPECT_EQ(LinesWith("second batch 00"), 1u);
}

TEST_F(MainWindowLogTest, ClosedWindowIsNoLongerWrittenTo)
{
    Open(0);
    LogMessage("while open");
    ASSERT_TRUE(AwaitLines("while open", 1));
    CloseForGood();
    // These reach the writer after the view has gone; nothing may touch it.
    for (int i = 0; i < 20; ++i)
        LogMessage("after closing %d", i);
    // Gives late deliveries 300 ms to reach the removed view. The last message must still be in
    // the file, so the file writer kept working.
    RunEventsFor(300);
    Logger::Stop();
    EXPECT_NE(ReadWholeFile("./log/log.txt").find("after closing 19"), std::string::npos);
    Logger::Start();
}

} // namespace
