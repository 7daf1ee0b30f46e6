// The station service end to end: simulated stations (the norvane-station
// load engine) against a real norvane-serverd process, beside a baseline
// server that only checks and acknowledges the same bytes. Figures: batches/s,
// values/s and the ACK latency (last byte of a batch sent to reply received).
#include "bench/RatioReporter.h"
#include "bench/service/BaselineServer.h"
#include "tests/support/ServerdProcess.h"
#include "tools/station/cli/ConsoleReport.h"
#include "tools/station/cli/LoadRunner.h"

#include <string>
#include <vector>

namespace {

constexpr const char* kTestKey = "0123456789ABCDEF";
constexpr unsigned kPacketsPerBatch = 3;
constexpr int kRuns = 3;
// Each run sends about this many batches, spread over the stations.
constexpr unsigned kBatchesPerRun = 1500;

LoadPlan MakePlan(uint16_t port, unsigned stations)
{
    LoadPlan plan;
    plan.stations = stations;
    plan.station.port = port;
    plan.station.stationId = 1;
    plan.station.key = *ParseLinkKey(kTestKey);
    plan.station.batches = kBatchesPerRun / stations;
    plan.station.packets = kPacketsPerBatch;
    return plan;
}

// Runs the load kRuns times against the server at `port` and reports the
// rates and latencies over all runs; the ACKed values, or 0 after a failure.
std::size_t MeasureLoad(benchmark::State& state, uint16_t port)
{
    const LoadPlan plan = MakePlan(port, static_cast<unsigned>(state.range(0)));
    ConsoleEvents failuresOnly(stderr, "127.0.0.1:" + std::to_string(port), false);
    std::vector<double> latencies;
    double seconds = 0;
    std::size_t acks = 0;
    std::size_t values = 0;
    for (auto _ : state) {
        const LoadResult result = RunLoad(plan, failuresOnly);
        state.SetIterationTime(result.elapsedSeconds);
        if (!result.AllAcknowledged(plan.station.batches)) {
            state.SkipWithError("not every batch was acknowledged");
            return 0;
        }
        seconds += result.elapsedSeconds;
        acks += result.acks;
        values += result.ackedValues;
        for (const StationOutcome& outcome : result.outcomes)
            latencies.insert(latencies.end(), outcome.ackLatenciesMs.begin(), outcome.ackLatenciesMs.end());
    }
    const LatencySummary latency = SummariseLatencies(std::move(latencies));
    state.counters["batches_per_s"] = acks / seconds;
    state.counters["values_per_s"] = values / seconds;
    state.counters["p50_ms"] = latency.p50;
    state.counters["p99_ms"] = latency.p99;
    return values;
}

void BM_Service(benchmark::State& state)
{
    ServerdProcess server;
    if (!server.Start(ServerdProcess::FindProgram(), kTestKey)) {
        state.SkipWithError(("norvane-serverd half skipped: " + server.GetError()).c_str());
        for (auto _ : state) {
        }
        return;
    }
    const std::size_t values = MeasureLoad(state, server.GetPort());
    const bool stoppedCleanly = server.Stop();
    if (values == 0)
        return;
    // The service's work is only done once every value is in a station file.
    const std::size_t lines = server.CountDataLines();
    state.counters["lines_written"] = static_cast<double>(lines);
    if (!stoppedCleanly)
        state.SkipWithError(("not a clean stop on SIGTERM: " + server.GetError()).c_str());
    else if (lines != values)
        state.SkipWithError(("norvane-serverd wrote " + std::to_string(lines) + " lines for " +
                             std::to_string(values) + " acknowledged values")
                                .c_str());
}
BENCHMARK(BM_Service)->ArgName("stations")->Arg(1)->Arg(50)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BaselineServer(benchmark::State& state)
{
    BaselineServer server;
    if (!server.Start()) {
        state.SkipWithError("the baseline server cannot listen");
        for (auto _ : state) {
        }
        return;
    }
    MeasureLoad(state, server.GetPort());
}
BENCHMARK(BM_BaselineServer)->ArgName("stations")->Arg(1)->Arg(50)->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

std::string Name(const char* benchmark, int stations)
{
    return std::string(benchmark) + "/stations:" + std::to_string(stations) + "/iterations:" + std::to_string(kRuns) +
           "/manual_time";
}

void PrintRatios(const RatioReporter& r)
{
    for (int stations : {1, 50}) {
        const std::string service = Name("BM_Service", stations);
        const std::string baseline = Name("BM_BaselineServer", stations);
        if (r.Rate(service, "batches_per_s") == 0) {
            std::printf("%d station(s): no norvane-serverd figures (not built, or it failed: see above); "
                        "baseline only: %.1f batches/s\n",
                        stations, r.Rate(baseline, "batches_per_s"));
            continue;
        }
        const std::string label = " (" + std::to_string(stations) + (stations == 1 ? " station)" : " stations)");
        r.PrintRatio(("service/baseline batches/s" + label).c_str(), service, baseline, "batches_per_s");
        r.PrintRatio(("service/baseline values/s" + label).c_str(), service, baseline, "values_per_s");
        r.PrintRatio(("service/baseline ACK latency p50" + label).c_str(), service, baseline, "p50_ms");
        r.PrintRatio(("service/baseline ACK latency p99" + label).c_str(), service, baseline, "p99_ms");
    }
}

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarksWithRatios(argc, argv, PrintRatios);
}
