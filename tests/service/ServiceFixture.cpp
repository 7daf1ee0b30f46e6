/*
 * Builds the station service for each test: a fresh working directory with data/, log/ and a
 * settings.ini that holds the link key, then the log writer, the data writer and a listening
 * server on an ephemeral port. StopService takes them down in reverse order (server, sessions,
 * data writer, log writer) and is guarded so that TearDown may call it again. The helpers connect
 * stations, poll the captured log with regexes and read a station's data file as CR LF lines.
 */
#include "tests/service/ServiceFixture.h"

#include "Common/src/lib/Logger.h"
#include "Common/src/lib/datalogger.h"
#include "link/KestrelClient.h"

#include <chrono>
#include <filesystem>
#include <sstream>
#include <thread>

void ServiceFixture::SetUp()
{
    mWorkDir = std::make_unique<TempWorkDir>();
    std::filesystem::create_directory("data");
    std::filesystem::create_directory("log");
    WriteWholeFile("settings.ini", std::string("[Link]\nkey=") + kKeyText + "\n");

    Logger::Start();
    DataLogger::Start();
    mServer = std::make_unique<KestrelServer>(0);
    ASSERT_TRUE(mServer->IsListening());
    mPort = mServer->GetBoundPort();
    // A zero port would mean nothing was bound.
    ASSERT_NE(mPort, 0);
    mServer->Start();
}

void ServiceFixture::StopService()
{
    // Tests call StopService before reading files; the flag keeps TearDown from stopping
    // everything a second time.
    if (mStopped)
        return;
    mStopped = true;
    if (mServer) {
        mServer->Stop();
        mServer.reset();
    }
    // Sessions can outlive the server, so they are ended, with a 20 s limit, before the writers
    // they feed are stopped.
    EXPECT_TRUE(KestrelClient::EndAllSessions(20000));
    DataLogger::Stop();
    Logger::Stop();
}

void ServiceFixture::TearDown()
{
    StopService();
    // The directory is removed only after every writer has stopped.
    mWorkDir.reset();
}

std::unique_ptr<StationClient> ServiceFixture::Connected()
{
    auto station = std::make_unique<StationClient>();
    EXPECT_TRUE(station->Connect("127.0.0.1", mPort));
    return station;
}

std::unique_ptr<StationClient> ServiceFixture::Authenticated(uint16_t stationId, uint8_t signalQuality)
{
    auto station = Connected();
    EXPECT_TRUE(station->Handshake(stationId, signalQuality, Key()));
    return station;
}

::testing::AssertionResult ServiceFixture::WaitForLog(char level, const std::string& pattern, int timeoutMs)
{
    // regex_match needs the whole text to match, so a pattern must cover the full message. Entries
    // are rescanned every 10 ms until the deadline, and then the failure lists everything that was
    // logged.
    const std::regex re(pattern);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        for (const auto& entry : mLog.GetEntries())
            if (entry.level == level && std::regex_match(entry.text, re))
                return ::testing::AssertionSuccess();
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ostringstream logged;
    for (const auto& entry : mLog.GetEntries())
        logged << "\n  " << entry.level << " " << entry.text;
    return ::testing::AssertionFailure() << "no '" << level << "' message matching \"" << pattern
                                         << "\"; logged:" << logged.str();
}

std::vector<std::string> ServiceFixture::Logged(const std::string& pattern) const
{
    const std::regex re(pattern);
    std::vector<std::string> found;
    for (const auto& entry : mLog.GetEntries())
        if (std::regex_match(entry.text, re))
            found.push_back(entry.text);
    return found;
}

std::vector<std::string> ServiceFixture::StationLines(unsigned stationId) const
{
    const std::string path = "data/station_" + std::to_string(stationId) + ".txt";
    const std::string text = ReadWholeFile(path);
    // An empty or missing file passes this check. Other text must end with CR LF, because
    // ReadCrLfLines drops an unterminated tail.
    EXPECT_TRUE(text.empty() || (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0))
        << path << " does not end with CR LF";
    return ReadCrLfLines(path);
}
