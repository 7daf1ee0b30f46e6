#pragma once

#include "Common/src/lib/LogCapture.h"
#include "link/KestrelServer.h"
#include "link/LinkKey.h"
#include "tests/support/CounterPacket.h"
#include "tests/support/TempWorkDir.h"
#include "tools/station/StationClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

// The station service as the application runs it: log writer, data writer and
// a listening server on an ephemeral port, in a working directory of its own
// that holds settings.ini with the link key.
class ServiceFixture : public ::testing::Test
{
protected:
    static constexpr const char* kKeyText = "00112233AABBCCDD";

    void SetUp() override;
    void TearDown() override;

    // Ends the sessions and stops both writers, so every line is on disk.
    void StopService();

    LinkKey Key() const { return *ParseLinkKey(kKeyText); }
    uint16_t Port() const { return mPort; }
    // A connected station that has passed the handshake.
    std::unique_ptr<StationClient> Authenticated(uint16_t stationId, uint8_t signalQuality = 20);
    std::unique_ptr<StationClient> Connected();

    // Waits until a message of this level whose text matches the pattern has
    // been logged; the failure lists what was logged.
    ::testing::AssertionResult WaitForLog(char level, const std::string& pattern, int timeoutMs = 5000);
    // The messages of the given pattern, in logged order.
    std::vector<std::string> Logged(const std::string& pattern) const;
    // Lines of ./data/station_<id>.txt.
    std::vector<std::string> StationLines(unsigned stationId) const;

    std::unique_ptr<TempWorkDir> mWorkDir;
    LogCapture mLog;
    std::unique_ptr<KestrelServer> mServer;
    uint16_t mPort = 0;
    bool mStopped = false;
};
