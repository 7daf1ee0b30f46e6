#pragma once

// Console reporter that also remembers each benchmark's rate, so a program can
// print how a measured piece compares with its baseline from the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration)
                continue;
            for (const auto& counter : run.counters)
                mRates[run.benchmark_name() + ":" + counter.first] = counter.second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Rate of a benchmark's counter ("bytes_per_second", "items_per_second" or
    // a user counter); 0 when it did not run.
    double Rate(const std::string& benchmark, const std::string& counter) const
    {
        auto found = mRates.find(benchmark + ":" + counter);
        return found == mRates.end() ? 0.0 : found->second;
    }

    void PrintRatio(const char* label, const std::string& measured, const std::string& baseline,
                    const std::string& counter) const
    {
        const double m = Rate(measured, counter);
        const double b = Rate(baseline, counter);
        if (m > 0 && b > 0)
            std::printf("%-58s %10.3g vs %10.3g %s  ratio %.3f\n", label, m, b, counter.c_str(), m / b);
    }

private:
    std::map<std::string, double> mRates;
};

// main() body shared by the benchmark programs: run, then print the ratios.
template <typename PrintRatios>
int RunBenchmarksWithRatios(int argc, char** argv, PrintRatios printRatios)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n-- ratios against baselines measured in this run --\n");
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}
