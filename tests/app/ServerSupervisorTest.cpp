/*
 * Tests ServerSupervisor against real listening sockets in this process. Each test checks whether
 * a server is held, which timer interval is pending, what the running handler was told, and which
 * reports the log captured. SetUp gives every test a fresh supervisor with short intervals. Events
 * are pumped through RunEventsUntil and RunEventsFor so that the supervisor's timer ticks actually
 * fire. Busy ports come from BusyPort, free ones from FindFreePort, and CanConnect checks whether
 * something really listens. A subclass overriding WaitForStop runs an operator command in the
 * middle of a server's stop to test re-entry.
 */
#include "app/ServerSupervisor.h"

#include "Common/src/lib/LogCapture.h"
#include "app/support/EventWait.h"
#include "tests/support/ListeningPorts.h"
#include "link/KestrelServer.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Short enough for a test, far enough apart to tell a restart from a retry.
constexpr unsigned kRestartMs = 500;
constexpr unsigned kRetryMs = 150;
// Restart interval first, then retry: an opened server leaves kRestartMs pending, and a failed
// open with retry leaves kRetryMs, as the open cases check.
constexpr SupervisionIntervals kFast{kRestartMs, kRetryMs};
// Long enough for several ticks and a server's stop (its accept loop polls
// every 500 ms).
constexpr int kWaitMs = 5000;

// printf-style formatting into a 256-byte buffer; vsnprintf cuts longer results short, which these
// one-line reports never reach.
std::string Text(const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// The supervisor's reports, written out by hand.
std::string CouldNotOpen(unsigned port) { return Text("Could not open port %u", port); }
std::string Restarting(unsigned port) { return Text("Restarting server on port %u", port); }
std::string Listening(unsigned port) { return Text("Server is now listening on port %u", port); }
const std::string kRetryingFast = "Retrying in 1 seconds"; // 150 ms, rounded up to whole seconds
const std::string kNoPort = "Don't know on which port the server should be running on";

class SupervisorTest : public ::testing::Test
{
protected:
    // Replaces any earlier supervisor with one using the given intervals, and records every
    // running notification in mTold in the order it arrives.
    void Create(const SupervisionIntervals& intervals = kFast)
    {
        mSupervisor = std::make_unique<ServerSupervisor>(nullptr, intervals);
        mSupervisor->SetRunningHandler([this](bool running) { mTold.push_back(running); });
    }

    void SetUp() override { Create(); }

    // Pumps events for up to kWaitMs until a server is held; returns false if the wait runs out
    // first.
    bool AwaitRunning()
    {
        return RunEventsUntil([this] { return mSupervisor->HasServer(); }, kWaitMs);
    }

    // Declared before mSupervisor, so it is destroyed after it and still captures the reports the
    // supervisor makes while being destroyed.
    LogCapture mLog;
    std::unique_ptr<ServerSupervisor> mSupervisor;
    std::vector<bool> mTold; // what the running handler was told, in order
};

// --- Opening a port --------------------------------------------------------------

enum class Port { Free, Busy, BeyondRange };

struct OpenCase
{
    const char* why;
    Port port;
    bool retry;
    bool opens;
    int pendingMs; // the timer left behind
};

// One row per combination checked. An opened server always leaves the restart timer; a failure
// leaves the retry timer only when retry was asked for.
const OpenCase kOpenCases[] = {
    {"a free port runs, with a restart pending", Port::Free, false, true, kRestartMs},
    {"a free port runs the same with retry", Port::Free, true, true, kRestartMs},
    {"a busy port without retry is reported once and left", Port::Busy, false, false, 0},
    {"a busy port with retry is tried again later", Port::Busy, true, false, kRetryMs},
    {"a port above 65535 is refused, not truncated", Port::BeyondRange, true, false, kRetryMs},
};

// Lets the test framework name each parameter by its description instead of a byte dump.
void PrintTo(const OpenCase& c, std::ostream* out)
{
    *out << c.why;
}

class OpenPortTest : public SupervisorTest, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(OpenPortTest, OutcomeTimerAndReports)
{
    const OpenCase& c = GetParam();
    // Constructed in every case so that the default port is a busy one; the Free and BeyondRange
    // cases overwrite it.
    BusyPort busy;
    uint32_t port = busy.GetPort();
    // BeyondRange adds 65536 to a free port: cut to 16 bits it would be that free port, so a
    // refusal shows the value is not truncated.
    if (c.port == Port::Free)
        port = FindFreePort();
    else if (c.port == Port::BeyondRange)
        port = 65536u + FindFreePort();

    mSupervisor->SetPort(port);
    mSupervisor->OpenPort(c.retry);

    EXPECT_EQ(mSupervisor->HasServer(), c.opens) << c.why;
    EXPECT_EQ(mSupervisor->GetPendingInterval(), c.pendingMs) << c.why;
    // The handler hears true only when the port opens; a failed open tells it nothing.
    EXPECT_EQ(mTold, c.opens ? std::vector<bool>{true} : std::vector<bool>{}) << c.why;
    // Each failed attempt is reported exactly once.
    EXPECT_EQ(mLog.Count('e', CouldNotOpen(port)), c.opens ? 0u : 1u) << c.why;
    // The retry notice appears only for a failure with retry; 150 ms shows as 1 second.
    EXPECT_EQ(mLog.Count('i', kRetryingFast), !c.opens && c.retry ? 1u : 0u) << c.why;
    if (c.opens) {
        // opens is true only for Free ports, which fit in 16 bits.
        EXPECT_TRUE(CanConnect(static_cast<uint16_t>(port))) << c.why;
    }
    mSupervisor->Stop();
}

INSTANTIATE_TEST_SUITE_P(Supervisor, OpenPortTest, ::testing::ValuesIn(kOpenCases));

// Default intervals: the retry is 5000 ms, and the restart is 43,200,000 ms (12 × 3600 × 1000).
TEST_F(SupervisorTest, ProductionIntervalsAreTwelveHoursAndFiveSeconds)
{
    Create(SupervisionIntervals());
    BusyPort busy;
    mSupervisor->SetPort(busy.GetPort());
    mSupervisor->OpenPort(true);
    EXPECT_EQ(mSupervisor->GetPendingInterval(), 5000);
    EXPECT_EQ(mLog.Count('i', "Retrying in 5 seconds"), 1u);

    mSupervisor->SetPort(FindFreePort());
    // Opening a free port replaces the pending retry with the restart timer.
    mSupervisor->OpenPort(false);
    EXPECT_EQ(mSupervisor->GetPendingInterval(), 43200000);
    mSupervisor->Stop();
}

// --- Ticks -------------------------------------------------------------------------

TEST_F(SupervisorTest, RetriesEveryTickWhileThePortStaysBusy)
{
    BusyPort busy;
    const unsigned port = busy.GetPort();
    mSupervisor->SetPort(port);
    mSupervisor->OpenPort(true);

    // Two restart reports mean the retry timer re-armed after each failure. The first attempt plus
    // two ticks gives at least three errors and three retry notices.
    ASSERT_TRUE(RunEventsUntil([&] { return mLog.Count('i', Restarting(port)) >= 2; }, kWaitMs));
    EXPECT_FALSE(mSupervisor->HasServer());
    EXPECT_EQ(mSupervisor->GetPendingInterval(), static_cast<int>(kRetryMs));
    EXPECT_GE(mLog.Count('e', CouldNotOpen(port)), 3u);
    EXPECT_GE(mLog.Count('i', kRetryingFast), 3u);
    // The server never ran, so the handler was never called.
    EXPECT_TRUE(mTold.empty());
}

TEST_F(SupervisorTest, RetryOpensThePortOnceItIsFree)
{
    BusyPort busy;
    const uint16_t port = busy.GetPort();
    mSupervisor->SetPort(port);
    mSupervisor->OpenPort(true);
    // Freed right after the first failure, so the next retry tick opens it and the timer switches
    // back to the restart interval.
    busy.Release();

    ASSERT_TRUE(AwaitRunning());
    EXPECT_EQ(mSupervisor->GetPendingInterval(), static_cast<int>(kRestartMs));
    EXPECT_GE(mLog.Count('i', Restarting(port)), 1u);
    EXPECT_EQ(mTold, std::vector<bool>{true});
    EXPECT_TRUE(CanConnect(port));
    mSupervisor->Stop();
}

TEST_F(SupervisorTest, RestartReplacesTheServerOnTheSamePort)
{
    const uint16_t port = FindFreePort();
    mSupervisor->SetPort(port);
    mSupervisor->OpenPort(false);
    ASSERT_TRUE(mLog.WaitFor('i', Listening(port), kWaitMs));

    // A second listening report can only come from the restart tick after kRestartMs, which stops
    // the old server and opens a new one on the same port.
    ASSERT_TRUE(RunEventsUntil([&] { return mLog.Count('i', Listening(port)) >= 2; }, kWaitMs));
    EXPECT_EQ(mLog.Count('i', Restarting(port)), 1u);
    EXPECT_GE(mLog.Count('i', "Server is now stoppped"), 1u);
    EXPECT_TRUE(mSupervisor->HasServer());
    EXPECT_EQ(mSupervisor->GetPendingInterval(), static_cast<int>(kRestartMs));
    EXPECT_TRUE(CanConnect(port));
    mSupervisor->Stop();
}

TEST_F(SupervisorTest, FailedRestartRetriesWithoutTellingTheControls)
{
    const uint16_t port = FindFreePort();
    mSupervisor->SetPort(port);
    mSupervisor->OpenPort(false);
    // By the next restart the port the server should run on is taken.
    BusyPort busy;
    // Changes only the port the next restart uses; the server already running is left alone until
    // that tick.
    mSupervisor->SetPort(busy.GetPort());

    ASSERT_TRUE(RunEventsUntil([&] { return mLog.Count('e', CouldNotOpen(busy.GetPort())) >= 1; }, kWaitMs));
    EXPECT_FALSE(mSupervisor->HasServer());
    EXPECT_EQ(mSupervisor->GetPendingInterval(), static_cast<int>(kRetryMs));
    EXPECT_FALSE(CanConnect(port));
    // The controls keep showing a running server until the port opens or the operator stops.
    EXPECT_EQ(mTold, std::vector<bool>{true});

    mSupervisor->Stop();
    // Only Stop sends the false that the failed restart withheld.
    EXPECT_EQ(mTold, (std::vector<bool>{true, false}));
    EXPECT_EQ(mSupervisor->GetPendingInterval(), 0);
}

TEST_F(SupervisorTest, TickWithoutPortLeavesARunningServerUnsupervised)
{
    // Port 0: the system picks a port; no restart can reopen "the same" one.
    mSupervisor->SetPort(0);
    // Port 0 makes the system pick a port; GetBoundPort reveals which one.
    mSupervisor->OpenPort(false);
    ASSERT_TRUE(mSupervisor->HasServer());
    const uint16_t bound = mSupervisor->GetServer()->GetBoundPort();

    // The restart tick reports the missing port once and arms no further timer, so the server
    // keeps running with nothing pending.
    ASSERT_TRUE(RunEventsUntil([&] { return mLog.Count('e', kNoPort) == 1; }, kWaitMs));
    EXPECT_TRUE(mSupervisor->HasServer());
    EXPECT_EQ(mSupervisor->GetPendingInterval(), 0);
    EXPECT_TRUE(CanConnect(bound));
    EXPECT_EQ(mLog.Count('i', Restarting(0)), 0u);
    mSupervisor->Stop();
}

TEST_F(SupervisorTest, PortForgottenDuringARetryEndsTheRetries)
{
    BusyPort busy;
    mSupervisor->SetPort(busy.GetPort());
    mSupervisor->OpenPort(true);
    mSupervisor->SetPort(0); // the prompt was cancelled

    ASSERT_TRUE(RunEventsUntil([&] { return mLog.Count('e', kNoPort) == 1; }, kWaitMs));
    // Three more retry intervals pass to prove that no tick fires any more; the report stays at
    // one.
    RunEventsFor(3 * kRetryMs);
    EXPECT_FALSE(mSupervisor->HasServer());
    EXPECT_EQ(mSupervisor->GetPendingInterval(), 0);
    EXPECT_EQ(mLog.Count('i', Restarting(busy.GetPort())), 0u);
    EXPECT_EQ(mLog.Count('e', kNoPort), 1u);
}

// --- Commands ------------------------------------------------------------------------

TEST_F(SupervisorTest, StopEndsServerTimerAndPort)
{
    const uint16_t port = FindFreePort();
    mSupervisor->SetPort(port);
    mSupervisor->OpenPort(true);
    // Stop right after a successful open cancels the restart timer, closes the server, resets the
    // port to 0 and tells the handler false.
    mSupervisor->Stop();

    EXPECT_FALSE(mSupervisor->HasServer());
    EXPECT_EQ(mSupervisor->GetPendingInterval(), 0);
    EXPECT_EQ(mSupervisor->GetPort(), 0u);
    EXPECT_EQ(mTold, (std::vector<bool>{true, false}));
    EXPECT_FALSE(CanConnect(port));
    // Two full restart intervals pass without a restart, so no timer survived Stop.
    RunEventsFor(2 * kRestartMs);
    EXPECT_EQ(mLog.Count('i', Restarting(port)), 0u);
}

TEST_F(SupervisorTest, StopDuringARetryEndsIt)
{
    BusyPort busy;
    mSupervisor->SetPort(busy.GetPort());
    mSupervisor->OpenPort(true);
    mSupervisor->Stop();

    RunEventsFor(3 * kRetryMs);
    EXPECT_EQ(mLog.Count('i', Restarting(busy.GetPort())), 0u);
    EXPECT_EQ(mSupervisor->GetPendingInterval(), 0);
    // Stop tells the handler false even though no server ever ran.
    EXPECT_EQ(mTold, std::vector<bool>{false});
}

TEST_F(SupervisorTest, OpeningAnotherPortReplacesTheServerHeld)
{
    // A retry tick can bring the server up while the port prompt is open; the
    // port confirmed afterwards must not leave that server running unsupervised.
    const uint16_t first = FindFreePort();
    mSupervisor->SetPort(first);
    mSupervisor->OpenPort(true);
    ASSERT_TRUE(mLog.WaitFor('i', Listening(first), kWaitMs));
    const uint16_t second = FindFreePort();
    mSupervisor->SetPort(second);
    // The second open stops the first server before opening its own port, which gives exactly one
    // stop report.
    mSupervisor->OpenPort(false);

    EXPECT_TRUE(mSupervisor->HasServer());
    // The first server was stopped (its thread ended) before the second opened.
    EXPECT_EQ(mLog.Count('i', "Server is now stoppped"), 1u);
    EXPECT_FALSE(CanConnect(first));
    EXPECT_TRUE(CanConnect(second));
    EXPECT_EQ(mSupervisor->GetPendingInterval(), static_cast<int>(kRestartMs));
    mSupervisor->Stop();
}

TEST_F(SupervisorTest, FailedOpenDiscardsAPendingRetry)
{
    BusyPort busy;
    mSupervisor->SetPort(busy.GetPort());
    mSupervisor->OpenPort(true);
    ASSERT_EQ(mSupervisor->GetPendingInterval(), static_cast<int>(kRetryMs));

    // A failed open without retry leaves no timer; it also cancels the retry armed by the first
    // call.
    mSupervisor->OpenPort(false);
    EXPECT_EQ(mSupervisor->GetPendingInterval(), 0);
    RunEventsFor(3 * kRetryMs);
    EXPECT_EQ(mLog.Count('i', Restarting(busy.GetPort())), 0u);
}

// Waiting for a server to stop may dispatch events: this supervisor runs a
// command of the operator in the middle of every such wait.
class InterruptedSupervisor : public ServerSupervisor
{
public:
    using ServerSupervisor::ServerSupervisor;
    std::function<void()> mDuringWait;

protected:
    // Runs the base wait, then the command stored in mDuringWait, if there is one.
    void WaitForStop(KestrelServer& server) override
    {
        ServerSupervisor::WaitForStop(server);
        if (auto command = std::move(mDuringWait))
            command();
    }
};

TEST_F(SupervisorTest, StopDuringARestartsWaitWins)
{
    // A supervisor of its own, so that the WaitForStop override applies; it has its own
    // notification record too.
    InterruptedSupervisor supervisor(nullptr, kFast);
    std::vector<bool> told;
    supervisor.SetRunningHandler([&](bool running) { told.push_back(running); });
    const uint16_t port = FindFreePort();
    supervisor.SetPort(port);
    supervisor.OpenPort(false);
    supervisor.mDuringWait = [&] { supervisor.Stop(); };

    // Calls the restart tick directly. The tick stops the server, Stop runs inside that wait and
    // clears the port, and the restart must then open nothing.
    supervisor.OnTimer();

    EXPECT_FALSE(supervisor.HasServer());
    EXPECT_EQ(supervisor.GetPendingInterval(), 0);
    EXPECT_EQ(supervisor.GetPort(), 0u);
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_FALSE(CanConnect(port));
    // The restart had begun, so exactly one restart report exists.
    EXPECT_EQ(mLog.Count('i', Restarting(port)), 1u);
    // Above all, no server was opened on port 0 after the stop.
    EXPECT_EQ(mLog.Count('i', Listening(0)), 0u);
}

TEST_F(SupervisorTest, ServerStillStoppingCountsAsExisting)
{
    InterruptedSupervisor supervisor(nullptr, kFast);
    supervisor.SetPort(FindFreePort());
    supervisor.OpenPort(false);
    bool existedDuringWait = false;
    // Records HasServer from inside Stop's wait; it is still true there, so a server counts as
    // existing until its stop completes.
    supervisor.mDuringWait = [&] { existedDuringWait = supervisor.HasServer(); };

    supervisor.Stop();
    EXPECT_TRUE(existedDuringWait);
    EXPECT_FALSE(supervisor.HasServer());
}

// --- Lifetime ------------------------------------------------------------------------

TEST_F(SupervisorTest, DestructionStopsTheServer)
{
    const uint16_t port = FindFreePort();
    mSupervisor->SetPort(port);
    mSupervisor->OpenPort(false);
    ASSERT_TRUE(CanConnect(port));
    // Destroying the supervisor closes its listening server.
    mSupervisor.reset();
    EXPECT_FALSE(CanConnect(port));
}

TEST_F(SupervisorTest, NoTickAfterDestruction)
{
    BusyPort busy;
    mSupervisor->SetPort(busy.GetPort());
    mSupervisor->OpenPort(true);
    mSupervisor.reset();
    // Destroyed while a retry was pending; the timer must not fire afterwards.
    RunEventsFor(3 * kRetryMs);
    EXPECT_EQ(mLog.Count('i', Restarting(busy.GetPort())), 0u);
}

} // namespace
