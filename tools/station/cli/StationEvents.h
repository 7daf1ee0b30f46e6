#pragma once

#include "tools/station/StationClient.h"

#include <cstddef>
#include <cstdint>
#include <string>

// What a batch carried, for the reports.
struct BatchFigures
{
    unsigned number = 0; // 1 for a station's first batch
    std::size_t packets = 0;
    std::size_t measures = 0;
    std::size_t values = 0;
    std::size_t bytes = 0; // on the wire, flag and CRC packet included
};

// What the server told the station in its challenge.
struct HandshakeFigures
{
    int32_t serverClock = 0; // UNIX seconds, from challenge bytes 17-20
    int64_t localClock = 0;  // this computer's clock when the challenge came
    bool challengeCrcOk = false;
};

// Hears what one station does, as it happens. Called on the station's own
// thread; with several stations, from several threads at once.
class StationEvents
{
public:
    virtual ~StationEvents() = default;
    virtual void Connected(uint16_t /*station*/) {}
    virtual void HandshakeDone(uint16_t /*station*/, const HandshakeFigures& /*figures*/) {}
    virtual void BatchAnswered(uint16_t /*station*/, const BatchFigures& /*batch*/, StationClient::Reply /*reply*/,
                               double /*latencyMs*/)
    {
    }
    virtual void HungUp(uint16_t /*station*/) {}
    // Something went wrong and the station gave up its connection.
    virtual void Failed(uint16_t /*station*/, const std::string& /*what*/) {}
};
