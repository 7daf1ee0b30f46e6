// The desktop application as a process, as a session manager ends it: a
// SIGTERM while the server runs still writes every acknowledged value.
#include "tests/support/ServerdProcess.h"
#include "tests/support/CounterPacket.h"
#include "tools/station/StationClient.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Must be the same key the started server reads from its settings.
constexpr const char* kKey = "0123456789ABCDEF";

TEST(DesktopProcess, SigtermWhileServingStillWritesAcknowledgedValues)
{
    ServerdProcess desktop;
    desktop.SetPortOption("--start=");
    desktop.AddLink(NORVANE_IMAGES_DIR, "images");
    ASSERT_TRUE(desktop.Start(ServerdProcess::FindSibling("norvane-server"), kKey, 20000)) << desktop.GetError();

    StationClient station;
    ASSERT_TRUE(station.Connect("127.0.0.1", desktop.GetPort())) << desktop.ReadOutput();
    // Station id 41 names the data file read below.
    ASSERT_TRUE(station.Handshake(41, 10, *ParseLinkKey(kKey)));
    ASSERT_TRUE(station.SendBatch({CounterPacket(41, 1400000000, CountsFrom(1, 20))}));
    // An ACK comes only after the data writer took the batch, so the values must survive the stop.
    ASSERT_EQ(station.ReadReply(5000), StationClient::Reply::Ack);

    EXPECT_TRUE(desktop.Stop(20000)) << desktop.GetError() << desktop.ReadOutput();
    const std::string data = desktop.ReadFile("data/station_41.txt");
    // One line per count: CountsFrom(1, 20) gives 20.
    EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 20);
    // Matches the exact text KestrelServer::Entry logs when the accept loop ends.
    EXPECT_NE(desktop.ReadFile("log/log.txt").find("UTC] Server is now stoppped\r\n"), std::string::npos);
}

} // namespace
