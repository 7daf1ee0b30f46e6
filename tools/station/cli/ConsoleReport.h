#pragma once

#include "tools/station/cli/LoadRunner.h"
#include "tools/station/cli/StationEvents.h"

#include <cstdio>
#include <mutex>
#include <string>

// Prints, a line each, what the stations do. In detail: every connection,
// handshake, batch with its reply and hang-up; otherwise (load tests) only
// the failures. Safe to call from several station threads at once.
class ConsoleEvents : public StationEvents
{
public:
    ConsoleEvents(std::FILE* out, std::string server, bool detailed);

    void Connected(uint16_t station) override;
    void HandshakeDone(uint16_t station, const HandshakeFigures& figures) override;
    void BatchAnswered(uint16_t station, const BatchFigures& batch, StationClient::Reply reply,
                       double latencyMs) override;
    void HungUp(uint16_t station) override;
    void Failed(uint16_t station, const std::string& what) override;

private:
    void PrintLine(uint16_t station, const std::string& text);

    std::FILE* mOut;
    std::string mServer; // host:port
    bool mDetailed;
    std::mutex mMutex;
};

// "2014-05-13 16:53:20 UTC"
std::string FormatUtc(int64_t unixSeconds);

// The lines of a batch: "3 data packets, 90 measures, 207 values, 651 bytes -> ACK after 0.84 ms".
std::string FormatBatchLine(const BatchFigures& batch, StationClient::Reply reply, double latencyMs);

// The closing lines of a run: counts, and in a load test the rates and the
// ACK latency percentiles.
std::string FormatSummary(const LoadPlan& plan, const LoadResult& result, bool loadMode);
