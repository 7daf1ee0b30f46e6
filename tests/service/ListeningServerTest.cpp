// The listening socket: which ports open, and re-opening one at once.
#include "link/KestrelServer.h"
#include "tests/support/TempWorkDir.h"
#include "tools/station/StationClient.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(ListeningServer, PortsThatCannotBeOpenedAreRefused)
{
    TempWorkDir workDir;
    // Port 0 asks for an ephemeral port, which GetBoundPort reports and the refused cases reuse.
    KestrelServer first(0);
    ASSERT_TRUE(first.IsListening());
    const uint16_t taken = first.GetBoundPort();

    // The port field is 32 bits wide so values past 65535 can be passed; cut to 16 bits, 65536 +
    // taken would equal taken.
    const struct
    {
        const char* why;
        uint32_t port;
    } cases[] = {
        {"port in use by another server", taken},
        {"above 65535: never truncated to another port", 65536u + taken},
        {"far above the 16-bit range", 4294967295u},
    };
    for (const auto& c : cases) {
        KestrelServer server(c.port);
        EXPECT_FALSE(server.IsListening()) << c.why;
        // A server that could not listen reports port 0 as its bound port.
        EXPECT_EQ(server.GetBoundPort(), 0) << c.why;
    }
}

// The server must close a connection itself and be destroyed, and then a new server must bind the
// same port straight away.
TEST(ListeningServer, SamePortReopensAtOnceAfterAStop)
{
    TempWorkDir workDir;
    auto server = std::make_unique<KestrelServer>(0);
    ASSERT_TRUE(server->IsListening());
    const uint16_t port = server->GetBoundPort();
    server->Start();
    {
        // A connection closed by the server side leaves the port in TIME_WAIT.
        StationClient station;
        ASSERT_TRUE(station.Connect("127.0.0.1", port));
        ASSERT_TRUE(station.SendGreeting(1));
        uint8_t challenge[25];
        // The 25-byte challenge has to arrive before the station sends its own bytes.
        ASSERT_TRUE(station.ReadExact(challenge, sizeof challenge, 5000));
        ASSERT_TRUE(station.SendRaw({0, 0, 1, 0, 0, 0, 0}));
        EXPECT_TRUE(station.WaitForClose(5000));
    }
    server->Stop();
    server.reset();

    KestrelServer again(port);
    EXPECT_TRUE(again.IsListening());
}

// A server that was built but never started must still free its port when destroyed.
TEST(ListeningServer, ServerThatNeverRanReleasesItsPort)
{
    TempWorkDir workDir;
    uint16_t port = 0;
    {
        KestrelServer unused(0);
        ASSERT_TRUE(unused.IsListening());
        port = unused.GetBoundPort();
    }
    KestrelServer again(port);
    EXPECT_TRUE(again.IsListening());
}

} // namespace
