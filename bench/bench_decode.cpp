// Decoding a station's realistic batch (all thirty sensor types, about 99,000
// stored bytes) against a walk over the same records, chunks and measure
// headers that creates no objects: the difference is the cost of the
// measures themselves (allocation, conversion, list, freeing).

#include "decode/DataPacketDecoder.h"
#include "decode/MeasureHeader.h"
#include "tools/packets/RealisticBatch.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr std::size_t kStoredBytes = 99000;
constexpr uint32_t kFirstTimestamp = 1700000000;

const RealisticBatch& Batch()
{
    static const RealisticBatch batch = BuildRealisticBatch(17, kFirstTimestamp, kStoredBytes);
    return batch;
}

void SetCounters(benchmark::State& state, std::size_t measures)
{
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["measures/s"] =
        benchmark::Counter(static_cast<double>(measures) * iterations, benchmark::Counter::kIsRate);
    state.counters["bytes/s"] =
        benchmark::Counter(static_cast<double>(Batch().stored.size()) * iterations, benchmark::Counter::kIsRate);
}

void BM_DecodeDataPacket(benchmark::State& state)
{
    const RealisticBatch& batch = Batch();
    std::size_t measures = 0;
    for (auto _ : state) {
        Sensor* head = DecodeDataPacket(batch.stored.data(), batch.stored.size());
        measures = 0;
        for (const Sensor* s = head; s; s = s->mNext)
            ++measures;
        FreeSensorList(head);
    }
    if (measures != batch.measureCount)
        state.SkipWithError("the decoder lost measures");
    SetCounters(state, measures);
}

// The decoder's walk without its objects: record, chunk and measure
// boundaries, with the same checks, counting the measures found.
std::size_t WalkMeasures(const uint8_t* buffer, std::size_t length)
{
    std::size_t measures = 0;
    for (std::size_t offset = 0; offset < length && buffer[offset] != 0; offset += buffer[offset]) {
        const uint8_t* record = buffer + offset;
        const std::size_t recordLength = record[0];
        if (recordLength < 7 || length - offset < recordLength || record[1] != 0 || record[2] != 1)
            continue;
        std::size_t chunk = 6;
        bool first = true;
        while (chunk < recordLength) {
            const std::size_t header = first ? 5 : 2;
            if (recordLength - chunk < header || recordLength - chunk - header < record[chunk + header - 1])
                break;
            const std::size_t end = chunk + header + record[chunk + header - 1];
            for (std::size_t m = chunk + header; m < end;) {
                MeasureHeader h;
                if (!ReadMeasureHeader(record + m, end - m, h))
                    break;
                benchmark::DoNotOptimize(h);
                m += h.headerSize + h.dataLength;
                ++measures;
            }
            chunk = end;
            first = false;
        }
    }
    return measures;
}

void BM_WalkWithoutObjects(benchmark::State& state)
{
    const RealisticBatch& batch = Batch();
    std::size_t measures = 0;
    for (auto _ : state) {
        measures = WalkMeasures(batch.stored.data(), batch.stored.size());
        benchmark::DoNotOptimize(measures);
    }
    if (measures != batch.measureCount)
        state.SkipWithError("the walk does not find the batch's measures");
    SetCounters(state, measures);
}

BENCHMARK(BM_DecodeDataPacket);
BENCHMARK(BM_WalkWithoutObjects);

// Keeps each benchmark's CPU time per batch so that the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // CPU time: on a shared machine the wall clock also counts other
        // programs' turns. With repetitions the mean stands for the runs.
        for (const Run& run : runs) {
            const bool usable = run.run_type == Run::RT_Iteration || run.aggregate_name == "mean";
            if (usable && !run.error_occurred)
                mCpuPerBatch[run.run_name.function_name] = run.GetAdjustedCPUTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatio() const
    {
        const auto decode = mCpuPerBatch.find("BM_DecodeDataPacket");
        const auto walk = mCpuPerBatch.find("BM_WalkWithoutObjects");
        if (decode == mCpuPerBatch.end() || walk == mCpuPerBatch.end() || walk->second <= 0)
            return;
        std::printf("Batch: %zu stored bytes, %zu records, %zu measures\n", Batch().stored.size(),
                    Batch().recordCount, Batch().measureCount);
        std::printf("Decoding takes %.1f times the CPU time of walking the batch without objects\n",
                    decode->second / walk->second);
    }

private:
    std::map<std::string, double> mCpuPerBatch;
};

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio();
    benchmark::Shutdown();
    return 0;
}
