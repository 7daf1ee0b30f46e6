#pragma once

#include "link/LinkKey.h"
#include "tools/station/cli/StationEvents.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Where and how one simulated station talks to the server.
struct StationPlan
{
    std::string host = "127.0.0.1";
    uint16_t port = 10000;
    uint16_t stationId = 1;
    LinkKey key{};
    uint8_t signalQuality = 20;
    unsigned batches = 1;
    unsigned packets = 3;
    int replyTimeoutMs = 20000;
};

// How one station's connection went.
struct StationOutcome
{
    uint16_t stationId = 0;
    bool connected = false;
    bool handshakeDone = false;
    bool hungUp = false;
    unsigned batchesSent = 0; // batches whose sending began
    unsigned acks = 0;
    unsigned nacks = 0;
    unsigned unanswered = 0; // no reply, or a reply that was neither ACK nor NACK
    std::size_t ackedValues = 0;
    std::vector<double> ackLatenciesMs; // one per ACK
    std::string failure;                // empty when nothing went wrong on the connection

    bool AllAcknowledged(unsigned expectedBatches) const
    {
        return failure.empty() && hungUp && acks == expectedBatches;
    }
};

// Called by a station once it is connected and through the handshake (or has
// failed to get there), before its first batch; returns when the station may
// send. Lets a load test start every station's batches at the same moment.
using ReadyToSend = std::function<void()>;

// One station's whole connection: connect, handshake, the batches one after
// the other (each waits for its reply), then the hang-up. A NACK moves on to
// the next batch; a missing reply or a broken connection ends the run.
StationOutcome RunStation(const StationPlan& plan, StationEvents& events, const ReadyToSend& ready = {});
