/*
 * Exercises the Logger's on-screen view. A real wxFrame holds a read-only wxRichTextCtrl that is
 * registered with Logger::SetTextCtrl, messages are posted from the test thread, and Pump runs the
 * wx event loop until the view shows what a test expects. Screen lines carry the local stamp built
 * from the pinned clock and the +2 zone. The tests cover colours, separators, trimming of old
 * lines, clearing, and a view that is unregistered while a line for it is still queued.
 */
#include "Common/src/lib/Log.h"
#include "Common/src/lib/Logger.h"
#include "recording/PinnedClock.h"
#include "recording/ScratchDirectory.h"
#include "recording/ZoneScope.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr std::time_t kExampleTime = 1400000000; // 2014-05-13 16:53:20 UTC

// The main window's log view, on the GUI thread, fed by a running writer.
// Local time is two hours ahead of UTC.
class LogViewTest : public ScratchDirectory
{
protected:
    void SetUp() override
    {
        ScratchDirectory::SetUp();
        // log/ must exist before Logger::Start, or the file lines are lost, as LoggerTest's
        // missing-directory case shows.
        std::filesystem::create_directory("log");
        mFrame = new wxFrame(nullptr, wxID_ANY, "log view");
        mView = new wxRichTextCtrl(mFrame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(800, 600),
                                   wxRE_MULTILINE | wxRE_READONLY);
        mFrame->Show();
        Logger::Start();
        Logger::SetTextCtrl(mView);
    }

    void TearDown() override
    {
        // The view is unregistered before the writer stops and the frame goes, so no line is shown
        // into a closing window.
        Logger::SetTextCtrl(nullptr);
        Logger::Stop();
        if (mFrame)
            mFrame->Destroy();
        // wx deletes a destroyed top-level frame later, during idle processing; pumping for 50 ms
        // lets that happen within this test.
        Pump([] { return false; }, 50);
        ScratchDirectory::TearDown();
    }

    // Lets the GUI thread run until done() holds; false on time-out.
    static bool Pump(const std::function<bool()>& done, int timeoutMs = 5000)
    {
        // Each turn handles pending events and yields before calling done(), so at least one turn
        // always runs. With a done() that stays false, the call simply runs the GUI for timeoutMs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
            if (done())
                return true;
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    static bool WaitForLogLinesWithoutPumping(std::size_t count)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Polls the file while the GUI thread stays idle, so any line the writer handed to the
        // screen is still waiting there.
        while (ReadCrLfLines("./log/log.txt").size() < count) {
            if (std::chrono::steady_clock::now() >= deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    std::vector<std::string> ViewLines() const
    {
        const std::string text = mView->GetValue().ToStdString();
        std::vector<std::string> lines;
        std::size_t start = 0;
        // Splits on '\n' only. A trailing newline adds no empty last line, while an empty line in
        // the middle is kept: "a\n\nb\n" gives "a", "" and "b".
        for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        if (start < text.size())
            lines.push_back(text.substr(start));
        return lines;
    }

    bool LastLineIs(const std::string& line) const
    {
        const std::vector<std::string> lines = ViewLines();
        return !lines.empty() && lines.back() == line;
    }

    // Posts "message first" .. "message last" and waits until the view shows the last.
    void PostMessages(int first, int last)
    {
        for (int i = first; i <= last; ++i)
            LogMessage("message %d", i);
        // On a time-out, the streamed text reports the view's current last line.
        ASSERT_TRUE(Pump([&] { return LastLineIs(Stamp() + "message " + std::to_string(last)); }))
            << "view ends with: " << (ViewLines().empty() ? "" : ViewLines().back());
    }

    // Messages first..last, each on its own line, are exactly what the view shows.
    void ExpectShown(int first, int last) const
    {
        std::vector<std::string> expected;
        for (int i = first; i <= last; ++i)
            expected.push_back(Stamp() + "message " + std::to_string(i));
        EXPECT_EQ(ViewLines(), expected);
    }

    // The pinned 16:53:20 UTC shown in the +2 zone.
    static std::string Stamp() { return "[13/05/14 18:53:20]  "; }

    wxColour ColourAt(long position) const
    {
        wxRichTextAttr attr;
        EXPECT_TRUE(mView->GetStyle(position, attr));
        return attr.GetTextColour();
    }

    // As members, the zone and clock are set before SetUp starts the logger and stay in force
    // until after TearDown.
    ZoneScope mZone{"<+02>-2"};
    PinnedClock mClock{kExampleTime};
    wxFrame* mFrame = nullptr;
    wxRichTextCtrl* mView = nullptr;
};

struct ColourCase
{
    const char* name;
    char level;
    unsigned char red, green, blue; // the toolkit's stock colours
};

void PrintTo(const ColourCase& c, std::ostream* os)
{
    *os << c.name;
}

// Any level other than 'i', 'e' and 'd' is expected to be shown like information, in black.
const ColourCase kColourCases[] = {
    {"Information", 'i', 0, 0, 0},
    {"Error", 'e', 255, 0, 0},
    {"Debug", 'd', 0, 0, 255},
    {"AnyOtherLevelAsInformation", 'x', 0, 0, 0},
};

class LogViewColourTest : public LogViewTest, public ::testing::WithParamInterface<ColourCase>
{
};

TEST_P(LogViewColourTest, ShowsLocalStampInLightGreyAndTextInTheLevelsColour)
{
    const ColourCase& c = GetParam();
    Logger::Post("Station 12 has disconnected", c.level);
    const std::string expected = "[13/05/14 18:53:20]  Station 12 has disconnected";
    ASSERT_TRUE(Pump([&] { return LastLineIs(expected); }));
    // The view holds only this line, because every test builds a new control.
    EXPECT_EQ(ViewLines().size(), 1u);

    // Positions 0 to 20 are the 21-character stamp in light grey; the message starts at 21.
    EXPECT_EQ(ColourAt(0), wxColour(192, 192, 192)) << "start of the stamp";
    EXPECT_EQ(ColourAt(20), wxColour(192, 192, 192)) << "end of the stamp";
    EXPECT_EQ(ColourAt(21), wxColour(c.red, c.green, c.blue)) << "start of the text";
    EXPECT_EQ(ColourAt(static_cast<long>(expected.size()) - 1), wxColour(c.red, c.green, c.blue)) << "end of the text";
}

INSTANTIATE_TEST_SUITE_P(Levels, LogViewColourTest, ::testing::ValuesIn(kColourCases),
                         [](const ::testing::TestParamInfo<ColourCase>& info) { return info.param.name; });

TEST_F(LogViewTest, SeparatorAndEmptyMessage)
{
    Logger::PostSeparator();
    LogMessage("%s", "");
    LogMessage("after");
    // The separator adds no line to the view, unlike the file, where it is a bare CR LF.
    ASSERT_TRUE(Pump([&] { return LastLineIs(Stamp() + "after"); }));
    // The separator shows nothing; the empty message is its stamp alone.
    const std::vector<std::string> expected = {Stamp(), Stamp() + "after"};
    EXPECT_EQ(ViewLines(), expected);
}

TEST_F(LogViewTest, KeepsTheNewestMessagesTrimmingFiftyAtATime)
{
    // Once a post would pass 100 lines, the oldest 50 go. So 100 lines are shown; the 101st leaves
    // 51..101; only the 151st, making 101 lines again, trims the view to 101..151.
    PostMessages(1, 100);
    ExpectShown(1, 100);
    PostMessages(101, 101); // the oldest 50 go first: 51 left
    ExpectShown(51, 101);
    PostMessages(102, 150);
    ExpectShown(51, 150);
    PostMessages(151, 151);
    ExpectShown(101, 151);
}

TEST_F(LogViewTest, ClearedViewTrimsFromItsNewStart)
{
    PostMessages(1, 60);
    mView->Clear();
    Logger::OnViewCleared();
    // OnViewCleared restarts the count, so trimming waits for 101 lines after the clear: 61..160
    // stay, and 161 leaves 111..161.
    PostMessages(61, 160); // 100 messages since the clear: nothing trimmed
    ExpectShown(61, 160);
    PostMessages(161, 161);
    ExpectShown(111, 161);
}

TEST_F(LogViewTest, UnregisteredViewIsNeverTouchedAgain)
{
    LogMessage("shown");
    ASSERT_TRUE(Pump([&] { return LastLineIs(Stamp() + "shown"); }));

    // Handed to the GUI thread but not yet shown when the view goes away: the
    // writer has written its file line (after queuing the screen line), and
    // the GUI thread has not run since.
    LogMessage("queued");
    // Two file lines mean the writer has handled "queued" while the GUI thread has not run, so its
    // screen line is still pending when the view is unregistered.
    ASSERT_TRUE(WaitForLogLinesWithoutPumping(2));
    Logger::SetTextCtrl(nullptr);
    Pump([] { return false; }, 200);
    const std::vector<std::string> expected = {Stamp() + "shown"};
    // Pumping after unregistering must drop the pending line, not show it.
    EXPECT_EQ(ViewLines(), expected);

    mFrame->Destroy();
    mFrame = nullptr;
    // The pointers are cleared so that TearDown does not destroy the frame a second time.
    mView = nullptr;
    LogMessage("after the window");
    // The writer keeps writing the file with no view, and the last pump gives a stray screen line
    // the chance to reach the destroyed control.
    EXPECT_TRUE(WaitForLogLinesWithoutPumping(3));
    Pump([] { return false; }, 100);
}

} // namespace
