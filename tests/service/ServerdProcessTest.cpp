// The headless server as a process: it serves stations, echoes its log, and a
// stop signal right after an ACK still leaves every acknowledged value on disk.
#include "tests/support/CounterPacket.h"
#include "tests/support/ListeningPorts.h"
#include "tests/support/ServerdProcess.h"
#include "tools/station/StationClient.h"

#include <gtest/gtest.h>


#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace {

// The key is handed to the server at start and must never show up in its log or echoed output.
constexpr const char* kKey = "0123456789ABCDEF";

// Retries a 500 ms connect every 50 ms until the deadline, for a server that may not be listening
// yet.
bool ConnectWithin(StationClient& client, uint16_t port, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < deadline) {
        if (client.Connect("127.0.0.1", port, 500))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// Counts LF bytes, so a final line without LF is not counted.
size_t CountLines(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ServerdProcess, SigtermRightAfterAnAckKeepsTheValuesOnDisk)
{
    ServerdProcess serverd;
    // GetError explains why the process could not be started.
    ASSERT_TRUE(serverd.Start(ServerdProcess::FindProgram(), kKey)) << serverd.GetError();

    StationClient station;
    ASSERT_TRUE(station.Connect("127.0.0.1", serverd.GetPort()));
    ASSERT_TRUE(station.Handshake(31, 10, *ParseLinkKey(kKey)));
    // The test expects one packet to produce 50 data lines, one of them with the value 50.000.
    ASSERT_TRUE(station.SendBatch({CounterPacket(31, 1400000000, CountsFrom(1, 50))}));
    ASSERT_EQ(station.ReadReply(5000), StationClient::Reply::Ack);

    // The station is still connected: shutdown must end its session too.
    EXPECT_TRUE(serverd.Stop(20000)) << serverd.GetError();

    const std::string data = serverd.ReadFile("data/station_31.txt");
    EXPECT_EQ(CountLines(data), 50u);
    // The expected line shows the chunk time both as UTC text and as seconds, and ends with the
    // value in its eight-wide column and CR LF.
    EXPECT_NE(data.find("13/05/14 16:53:20 UTC ; 1400000000 ; Counter      ;  0 ; Counter      ;   50.000\r\n"),
              std::string::npos);

    const std::string log = serverd.ReadFile("log/log.txt");
    // Log lines end with the UTC stamp's closing bracket before the text, and with CR LF.
    EXPECT_NE(log.find("UTC] Successfully received a data packet from station 31\r\n"), std::string::npos);
    EXPECT_NE(log.find("UTC] Server is now stoppped\r\n"), std::string::npos);
    const std::string echoed = serverd.ReadOutput();
    EXPECT_NE(echoed.find("Station 31 authenticated"), std::string::npos);
    // The key must appear neither in the log file nor in what the process echoed.
    EXPECT_EQ(log.find(kKey), std::string::npos);
    EXPECT_EQ(echoed.find(kKey), std::string::npos);
}

// The headless server runs the toolkit's event loop on its main thread while
// the sessions use their sockets on theirs; many at once must not disturb it.
TEST(ServerdProcess, ManyStationsAtOnceAreAllWritten)
{
    ServerdProcess serverd;
    ASSERT_TRUE(serverd.Start(ServerdProcess::FindProgram(), kKey)) << serverd.GetError();

    constexpr int kStations = 30;
    constexpr int kBatches = 20;
    // Each thread bumps only its own slot, and the counts are read after the joins.
    std::vector<int> acked(kStations, 0);
    std::vector<std::thread> stations;
    for (int s = 0; s < kStations; ++s)
        stations.emplace_back([&, s] {
            const uint16_t id = static_cast<uint16_t>(200 + s);
            StationClient client;
            if (!client.Connect("127.0.0.1", serverd.GetPort()) || !client.Handshake(id, 10, *ParseLinkKey(kKey)))
                return;
            for (int b = 0; b < kBatches; ++b) {
                // Every batch sends the same body twice, so each ACK should add two lines; the
                // check below expects 2 * acked.
                const auto body = CounterPacket(id, 1400000000 + b, {static_cast<uint16_t>(b)});
                if (!client.SendBatch({body, body}) || client.ReadReply(10000) != StationClient::Reply::Ack)
                    return;
                ++acked[s];
            }
            client.SendHangUp();
            client.WaitForClose(5000);
        });
    for (auto& t : stations)
        t.join();
    // A false result means the process did not exit in time or ended abnormally.
    ASSERT_TRUE(serverd.Stop(20000)) << "the server crashed or hung: " << serverd.GetError();

    for (int s = 0; s < kStations; ++s) {
        EXPECT_EQ(acked[s], kBatches) << "station " << 200 + s;
        const std::string data = serverd.ReadFile("data/station_" + std::to_string(200 + s) + ".txt");
        EXPECT_EQ(CountLines(data), size_t(2 * acked[s])) << "station " << 200 + s;
    }
}

TEST(ServerdProcess, BusyPortIsRetriedUntilItFrees)
{
    // Hold the port so the first attempt fails.
    BusyPort busy;
    const uint16_t port = busy.GetPort();

    ServerdProcess serverd;
    // Start must succeed while the port is still held, so a failed open cannot end the process.
    ASSERT_TRUE(serverd.Start(ServerdProcess::FindProgram(), kKey, 10000, port, false)) << serverd.GetError();
    // The 1.5 s wait lets the first open fail and be logged before the port is released.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    busy.Release();

    StationClient station;
    // Connecting is retried for 12 s, which covers the 5-second retry that the log must mention.
    ASSERT_TRUE(ConnectWithin(station, port, 12000));
    ASSERT_TRUE(station.Handshake(32, 10, *ParseLinkKey(kKey))) << serverd.ReadOutput();
    ASSERT_TRUE(station.SendHangUp());
    station.WaitForClose(5000);
    // This time the stop signal is SIGINT rather than the default.
    EXPECT_TRUE(serverd.Stop(20000, SIGINT)) << serverd.GetError();

    const std::string log = serverd.ReadFile("log/log.txt");
    const std::string portText = std::to_string(port);
    // All four messages must appear in the log, each naming the port.
    EXPECT_NE(log.find("Could not open port " + portText), std::string::npos);
    EXPECT_NE(log.find("Retrying in 5 seconds"), std::string::npos);
    EXPECT_NE(log.find("Restarting server on port " + portText), std::string::npos);
    EXPECT_NE(log.find("Server is now listening on port " + portText), std::string::npos);
}

} // namespace
