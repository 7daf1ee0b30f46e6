#pragma once

#include "tools/station/cli/LatencySummary.h"
#include "tools/station/cli/StationRun.h"

#include <cstddef>
#include <vector>

// A load test: `stations` stations with consecutive IDs from the plan's
// station ID on, each on a thread of its own with its own connection.
struct LoadPlan
{
    StationPlan station; // stationId is the first station's
    unsigned stations = 1;
};

struct LoadResult
{
    std::vector<StationOutcome> outcomes; // in station ID order
    // From the moment every station was connected and through its handshake
    // (or had failed) to the end of the last station's batches.
    double elapsedSeconds = 0;
    unsigned batchesSent = 0;
    unsigned acks = 0;
    unsigned nacks = 0;
    unsigned unanswered = 0;
    unsigned failedStations = 0;
    std::size_t ackedValues = 0;
    LatencySummary ackLatencyMs;

    double BatchesPerSecond() const { return elapsedSeconds > 0 ? acks / elapsedSeconds : 0; }
    double ValuesPerSecond() const { return elapsedSeconds > 0 ? ackedValues / elapsedSeconds : 0; }
    // Every station got through and every batch it was to send was ACKed.
    bool AllAcknowledged(unsigned batchesPerStation) const;
};

// Runs the load test; returns when every station has ended.
LoadResult RunLoad(const LoadPlan& plan, StationEvents& events);
