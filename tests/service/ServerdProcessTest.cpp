// The headless server as a process: it serves stations, echoes its log, and a
// SIGTERM right after an ACK still leaves every acknowledged value on disk.
#include "tests/service/TempWorkDir.h"
#include "tools/packets/RecordBuilder.h"
#include "tools/station/StationClient.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <algorithm>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

uint16_t FreePort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// norvane-serverd running in the current directory, its output in serverd.out.
class ServerdProcess
{
public:
    explicit ServerdProcess(uint16_t port)
    {
        mPid = ::fork();
        if (mPid == 0) {
            const std::string portOption = "--port=" + std::to_string(port);
            std::FILE* out = std::freopen("serverd.out", "w", stdout);
            (void)out;
            ::execl(NORVANE_SERVERD_PATH, "norvane-serverd", portOption.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    ~ServerdProcess()
    {
        if (mPid > 0 && !mReaped) {
            ::kill(mPid, SIGKILL);
            ::waitpid(mPid, nullptr, 0);
        }
    }
    void Signal(int signal) { ::kill(mPid, signal); }
    // Exit status, or -1 when it did not exit normally within timeoutMs.
    int WaitForExit(int timeoutMs)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (::waitpid(mPid, &status, WNOHANG) == mPid) {
                mReaped = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }

private:
    pid_t mPid = -1;
    bool mReaped = false;
};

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

TEST(ServerdProcess, SigtermRightAfterAnAckKeepsTheValuesOnDisk)
{
    TempWorkDir workDir;
    WriteWholeFile("settings.ini", "[Link]\nkey=0123456789ABCDEF\n");
    const uint16_t port = FreePort();
    ServerdProcess serverd(port);

    StationClient station;
    ASSERT_TRUE(ConnectWithin(station, port, 10000));
    ASSERT_TRUE(station.Handshake(31, 10, *ParseLinkKey("0123456789ABCDEF")));
    RecordBuilder record(31);
    ASSERT_TRUE(record.StartChunk(1400000000));
    for (uint16_t count = 1; count <= 50; ++count)
        ASSERT_TRUE(record.AddMeasure(108, 0, {static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)}));
    ASSERT_TRUE(station.SendBatch({record.GetBody()}));
    ASSERT_EQ(station.ReadReply(5000), StationClient::Reply::Ack);

    // The station is still connected: shutdown must end its session too.
    serverd.Signal(SIGTERM);
    EXPECT_EQ(serverd.WaitForExit(20000), 0);

    const std::string data = ReadWholeFile("data/station_31.txt");
    EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 50);
    EXPECT_NE(data.find("13/05/14 16:53:20 UTC ; 1400000000 ; Counter      ;  0 ; Counter      ;   50.000\r\n"),
              std::string::npos);

    const std::string log = ReadWholeFile("log/log.txt");
    EXPECT_NE(log.find("UTC] Successfully received a data packet from station 31\r\n"), std::string::npos);
    EXPECT_NE(log.find("UTC] Server is now stoppped\r\n"), std::string::npos);
    const std::string echoed = ReadWholeFile("serverd.out");
    EXPECT_NE(echoed.find("Station 31 authenticated"), std::string::npos);
    EXPECT_EQ(log.find("0123456789ABCDEF"), std::string::npos);
    EXPECT_EQ(echoed.find("0123456789ABCDEF"), std::string::npos);
}

// The headless server runs the toolkit's event loop on its main thread while
// the sessions use their sockets on theirs; many at once must not disturb it.
TEST(ServerdProcess, ManyStationsAtOnceAreAllWritten)
{
    TempWorkDir workDir;
    WriteWholeFile("settings.ini", "[Link]\nkey=0123456789ABCDEF\n");
    const uint16_t port = FreePort();
    ServerdProcess serverd(port);
    {
        StationClient probe;
        ASSERT_TRUE(ConnectWithin(probe, port, 10000));
    }

    constexpr int kStations = 30;
    constexpr int kBatches = 20;
    std::vector<int> acked(kStations, 0);
    std::vector<std::thread> stations;
    for (int s = 0; s < kStations; ++s)
        stations.emplace_back([&, s] {
            const uint16_t id = static_cast<uint16_t>(200 + s);
            StationClient client;
            if (!client.Connect("127.0.0.1", port) || !client.Handshake(id, 10, *ParseLinkKey("0123456789ABCDEF")))
                return;
            for (int b = 0; b < kBatches; ++b) {
                RecordBuilder record(id);
                record.StartChunk(1400000000 + b);
                record.AddMeasure(108, 0, {0, static_cast<uint8_t>(b)});
                if (!client.SendBatch({record.GetBody(), record.GetBody()}) ||
                    client.ReadReply(10000) != StationClient::Reply::Ack)
                    return;
                ++acked[s];
            }
            client.SendHangUp();
            client.WaitForClose(5000);
        });
    for (auto& t : stations)
        t.join();
    serverd.Signal(SIGTERM);
    ASSERT_EQ(serverd.WaitForExit(20000), 0) << "the server crashed or hung";

    for (int s = 0; s < kStations; ++s) {
        EXPECT_EQ(acked[s], kBatches) << "station " << 200 + s;
        const std::string data = ReadWholeFile("data/station_" + std::to_string(200 + s) + ".txt");
        EXPECT_EQ(std::count(data.begin(), data.end(), '\n'), 2 * acked[s]) << "station " << 200 + s;
    }
}

TEST(ServerdProcess, BusyPortIsRetriedUntilItFrees)
{
    TempWorkDir workDir;
    WriteWholeFile("settings.ini", "[Link]\nkey=0123456789ABCDEF\n");
    // Hold the port so the first attempt fails.
    const int blocker = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    ASSERT_EQ(::bind(blocker, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    socklen_t length = sizeof address;
    ::getsockname(blocker, reinterpret_cast<sockaddr*>(&address), &length);
    ::listen(blocker, 1);
    const uint16_t port = ntohs(address.sin_port);

    ServerdProcess serverd(port);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::close(blocker);

    StationClient station;
    ASSERT_TRUE(ConnectWithin(station, port, 12000));
    ASSERT_TRUE(station.Handshake(32, 10, *ParseLinkKey("0123456789ABCDEF"))) << ReadWholeFile("serverd.out") << ReadWholeFile("log/log.txt") << "port " << port;
    ASSERT_TRUE(station.SendHangUp());
    station.WaitForClose(5000);
    serverd.Signal(SIGINT);
    EXPECT_EQ(serverd.WaitForExit(20000), 0);

    const std::string log = ReadWholeFile("log/log.txt");
    const std::string port_text = std::to_string(port);
    EXPECT_NE(log.find("Could not open port " + port_text), std::string::npos);
    EXPECT_NE(log.find("Retrying in 5 seconds"), std::string::npos);
    EXPECT_NE(log.find("Restarting server on port " + port_text), std::string::npos);
    EXPECT_NE(log.find("Server is now listening on port " + port_text), std::string::npos);
}

} // namespace
