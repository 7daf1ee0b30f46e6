// The server control of the main window, state by state: each row starts a
// window (without a port, on a free port or on a busy one), plays the
// operator's actions and the timer's ticks, and checks where it ends.
#include "gui/MainWindowFixture.h"

#include "app/support/EventWait.h"
#include "gui/support/DialogAnswers.h"

#include <wx/config.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// None maps to port 0, Free to a port found when the fixture is built, Busy to the one mBusy
// holds.
enum class Port { None, Free, Busy };

// One action or wait for Play; port is read only by StartConfirmed.
struct Step
{
    enum Kind {
        StartConfirmed, // "Start Server", a port typed and confirmed
        StartCancelled, // "Start Server", the prompt cancelled
        Stop,           // "Stop Server"
        AwaitTick,      // the timer's next tick has been handled
        FreeBusyPort,   // whatever kept the busy port lets it go
        Settle,         // a few retry intervals pass
        CloseRefused,   // the close box, refused with a message box
        QuitRefused,    // File/Quit, refused with a message box
        CloseAccepted,  // the close box closes the window
        QuitAccepted,   // File/Quit closes the window
    };
    Kind kind;
    Port port = Port::None; // the port typed at the prompt
};

// Read after the last step; all fields but windowOpen are checked only while the window is still
// open.
struct End
{
    bool windowOpen;
    bool server;
    int timerMs;
    bool startEnabled;
    bool stopEnabled;
};

constexpr End kEndsIdle{true, false, 0, true, false};
// Running keeps a restart pending every kRestartMs (800 ms); retrying keeps kRetryMs (150 ms);
// idle and closed expect 0.
constexpr End kEndsRunning{true, true, static_cast<int>(kRestartMs), false, true};
constexpr End kEndsRetrying{true, false, static_cast<int>(kRetryMs), true, false};
// For a closed window only windowOpen is checked.
constexpr End kEndsClosed{false, false, 0, false, false};

// How often a message was logged; %u stands for the port.
struct Logged
{
    // Compared with the captured entry's level; the rows use 'e' and 'i'.
    char level;
    const char* format;
    // Fills %u; Port::None gives 0, which formats without %u ignore.
    Port port;
    // atLeast and atMost are inclusive, so 0 and 0 require that the message never appears.
    unsigned atLeast;
    unsigned atMost;
};

// Used as atMost where any number of repeats passes.
constexpr unsigned kAny = 1000;

struct Scenario
{
    const char* name;
    Port initial;
    std::vector<Step> steps;
    End end;
    std::vector<Logged> logged;
};

const char* const kCouldNotOpen = "Could not open port %u";
const char* const kRestarting = "Restarting server on port %u";
const char* const kRetrying = "Retrying in 1 seconds"; // 150 ms in whole seconds, rounded up
const char* const kNoPort = "Don't know on which port the server should be running on";

// Worked example, RetriesEveryTickWhileThePortIsBusy: the busy start logs one Could not open and
// one Retrying, and each of the two awaited ticks adds a Restarting, another failure and another
// Retrying, hence at least 2, 3 and 3. In PromptConfirmedDuringARetryThatFailsLeavesNoTimer the
// failures come from the initial start and the prompted one on the same busy port (2), but only
// the first leads to a Retrying (1).
const Scenario kScenarios[] = {
    {"StartsIdleWithoutAPort", Port::None, {}, kEndsIdle, {{'e', kCouldNotOpen, Port::None, 0, 0}}},
    {"StartsRunningOnAFreePort", Port::Free, {}, kEndsRunning, {{'e', kCouldNotOpen, Port::Free, 0, 0}}},
    {"StartsRetryingOnABusyPort", Port::Busy, {}, kEndsRetrying,
     {{'e', kCouldNotOpen, Port::Busy, 1, 1}, {'i', kRetrying, Port::None, 1, 1}}},
    {"RetriesEveryTickWhileThePortIsBusy", Port::Busy, {{Step::AwaitTick}, {Step::AwaitTick}}, kEndsRetrying,
     {{'i', kRestarting, Port::Busy, 2, kAny}, {'e', kCouldNotOpen, Port::Busy, 3, kAny},
      {'i', kRetrying, Port::None, 3, kAny}}},
    {"RetryRunsTheServerOnceThePortIsFree", Port::Busy, {{Step::FreeBusyPort}, {Step::AwaitTick}}, kEndsRunning,
     {{'i', kRestarting, Port::Busy, 1, 1}, {'e', kCouldNotOpen, Port::Busy, 1, 1}}},
    {"PromptConfirmedOnAFreePortRuns", Port::None, {{Step::StartConfirmed, Port::Free}}, kEndsRunning,
     {{'e', kCouldNotOpen, Port::Free, 0, 0}}},
    {"PromptConfirmedOnABusyPortStaysIdle", Port::None, {{Step::StartConfirmed, Port::Busy}, {Step::Settle}},
     kEndsIdle,
     {{'e', kCouldNotOpen, Port::Busy, 1, 1}, {'i', kRetrying, Port::None, 0, 0},
      {'i', kRestarting, Port::Busy, 0, 0}}},
    {"PromptCancelledChangesNothing", Port::None, {{Step::StartCancelled}, {Step::Settle}}, kEndsIdle,
     {{'e', kNoPort, Port::None, 0, 0}}},
    {"PromptConfirmedDuringARetryRunsWithoutTheRetry", Port::Busy, {{Step::StartConfirmed, Port::Free}},
     kEndsRunning, {{'i', kRetrying, Port::None, 1, 1}, {'i', kRestarting, Port::Busy, 0, 0}}},
    {"PromptConfirmedDuringARetryThatFailsLeavesNoTimer", Port::Busy,
     {{Step::StartConfirmed, Port::Busy}, {Step::Settle}}, kEndsIdle,
     {{'e', kCouldNotOpen, Port::Busy, 2, 2}, {'i', kRetrying, Port::None, 1, 1},
      {'i', kRestarting, Port::Busy, 0, 0}}},
    {"PromptCancelledDuringARetryGivesUpAtTheTick", Port::Busy, {{Step::StartCancelled}, {Step::AwaitTick}},
     kEndsIdle, {{'e', kNoPort, Port::None, 1, 1}, {'i', kRestarting, Port::Busy, 0, 0}}},
    {"StopWhileRunning", Port::Free, {{Step::Stop}, {Step::Settle}}, kEndsIdle,
     {{'i', kRestarting, Port::Free, 0, 0}}},
    {"StopAfterAPromptedStart", Port::None, {{Step::StartConfirmed, Port::Free}, {Step::Stop}}, kEndsIdle, {}},
    {"RestartsOnTheSamePortAtEveryTick", Port::Free, {{Step::AwaitTick}}, kEndsRunning,
     {{'i', kRestarting, Port::Free, 1, 2}, {'e', kCouldNotOpen, Port::Free, 0, 0}}},
    {"CloseRefusedWhileRunning", Port::Free, {{Step::CloseRefused}}, kEndsRunning, {}},
    {"QuitRefusedWhileRunning", Port::Free, {{Step::QuitRefused}}, kEndsRunning, {}},
    {"CloseWhileIdle", Port::None, {{Step::CloseAccepted}}, kEndsClosed, {}},
    {"QuitWhileIdle", Port::None, {{Step::QuitAccepted}}, kEndsClosed, {}},
    {"CloseWhileRetryingAndNoTickAfterwards", Port::Busy, {{Step::CloseAccepted}, {Step::Settle}}, kEndsClosed,
     {{'i', kRestarting, Port::Busy, 0, 0}}},
    {"CloseOnceStopped", Port::Free, {{Step::Stop}, {Step::CloseAccepted}}, kEndsClosed, {}},
};

// gtest finds this by argument-dependent lookup; without it a failing parameter would print as raw
// bytes.
void PrintTo(const Scenario& scenario, std::ostream* out)
{
    *out << scenario.name;
}

// Each instance holds a busy port, a free port found at construction and the value the next prompt
// should offer.
class MainWindowScenario : public MainWindowFixture, public ::testing::WithParamInterface<Scenario>
{
protected:
    uint32_t PortOf(Port port) const
    {
        switch (port) {
        case Port::Free:
            return mFreePort;
        case Port::Busy:
            return mBusy.GetPort();
        case Port::None:
            break;
        }
        return 0;
    }

    // Counts what each timer tick logs: a restart on some port, or kNoPort when no port is known.
    // rfind from position 0 can match only at the start, so this is a prefix test.
    size_t TickReports() const
    {
        size_t count = 0;
        for (const LogCapture::Entry& entry : mLog.GetEntries())
            if (entry.text.rfind("Restarting server on port ", 0) == 0 || entry.text == kNoPort)
                ++count;
        return count;
    }

    void Play(const Step& step)
    {
        switch (step.kind) {
        case Step::StartConfirmed: {
            // long, as the prompt answer and ReadLong use.
            const long typed = PortOf(step.port);
            // The click must raise the port prompt offering mOffered; the answer types the port
            // and presses OK.
            wxTEST_DIALOG(Click(MainDlg::ID_START_SERVER), PortPromptAnswer::Confirm(mOffered, typed));
            // ReadLong yields -1 when no port has been saved.
            EXPECT_EQ(wxConfigBase::Get()->ReadLong("/MainDlg/server-port", -1), typed);
            // The next prompt is expected to offer the port just confirmed.
            mOffered = typed;
            break;
        }
        case Step::StartCancelled: {
            // Cancelling must leave the saved value as it was, -1 included.
            const long saved = wxConfigBase::Get()->ReadLong("/MainDlg/server-port", -1);
            wxTEST_DIALOG(Click(MainDlg::ID_START_SERVER), PortPromptAnswer::Cancel(mOffered));
            EXPECT_EQ(wxConfigBase::Get()->ReadLong("/MainDlg/server-port", -1), saved);
            break;
        }
        case Step::Stop:
            Click(MainDlg::ID_STOP_SERVER);
            break;
        case Step::AwaitTick: {
            // Waiting for the tick count to grow, not for a fixed time, works for both the 150 ms
            // and the 800 ms interval.
            const size_t before = TickReports();
            EXPECT_TRUE(RunEventsUntil([&] { return TickReports() > before; }, kWaitMs));
            break;
        }
        case Step::FreeBusyPort:
            // Frees the port mBusy held, so a later attempt to open it can succeed.
            mBusy.Release();
            break;
        case Step::Settle:
            // 4 × 150 = 600 ms: several retry intervals, yet shorter than one 800 ms restart
            // interval.
            RunEventsFor(4 * kRetryMs);
            break;
        case Step::CloseRefused:
            // The refusal box is answered OK; the 100 ms then let queued events run before the end
            // state is read.
            wxTEST_DIALOG(RequestClose(), MessageBoxAnswer(kRunningRefusal, wxOK | wxICON_ERROR, wxID_OK));
            RunEventsFor(100);
            break;
        case Step::QuitRefused:
            wxTEST_DIALOG(ChooseQuit(), MessageBoxAnswer(kRunningRefusal, wxOK | wxICON_ERROR, wxID_OK));
            RunEventsFor(100);
            break;
        case Step::CloseAccepted:
            // Accepted only if the weak reference clears within kWaitMs.
            RequestClose();
            EXPECT_TRUE(AwaitClosed());
            break;
        case Step::QuitAccepted:
            ChooseQuit();
            EXPECT_TRUE(AwaitClosed());
            break;
        }
    }

    BusyPort mBusy;
    const uint32_t mFreePort = FindFreePort();
    long mOffered = 10000; // what the prompt offers on first use
};

TEST_P(MainWindowScenario, EndsInTheExpectedState)
{
    const Scenario& scenario = GetParam();
    Open(PortOf(scenario.initial));
    for (const Step& step : scenario.steps) {
        Play(step);
        // An ASSERT inside a helper returns only from that helper; this check stops the scenario
        // after a fatal failure.
        if (HasFatalFailure())
            return;
    }

    const End& end = scenario.end;
    // ASSERT, since the checks below dereference mWindow whenever windowOpen is expected.
    ASSERT_EQ(static_cast<bool>(mWindow), end.windowOpen);
    if (end.windowOpen) {
        const ServerSupervisor& supervisor = mWindow->GetSupervisor();
        EXPECT_EQ(supervisor.HasServer(), end.server);
        EXPECT_EQ(supervisor.GetPendingInterval(), end.timerMs);
        EXPECT_EQ(IsEnabled(MainDlg::ID_START_SERVER), end.startEnabled);
        EXPECT_EQ(IsEnabled(MainDlg::ID_STOP_SERVER), end.stopEnabled);
        if (end.server) {
            // A running server must accept a real connection on the supervisor's port.
            EXPECT_TRUE(CanConnect(static_cast<uint16_t>(supervisor.GetPort())));
        }
    }
    for (const Logged& expected : scenario.logged) {
        const std::string text = Text(expected.format, PortOf(expected.port));
        const size_t count = mLog.Count(expected.level, text);
        // The text is streamed into both checks, so a wrong count names the message.
        EXPECT_GE(count, expected.atLeast) << text;
        EXPECT_LE(count, expected.atMost) << text;
    }
}

// Each instance is named after its scenario, so names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(MainWindow, MainWindowScenario, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) { return info.param.name; });

} // namespace
