#include "tools/station/cli/LatencySummary.h"

#include <algorithm>
#include <cmath>

double NearestRankPercentile(const std::vector<double>& sorted, double p)
{
    const double n = static_cast<double>(sorted.size());
    // The small allowance keeps p * n that is meant to be a whole number
    // (99 % of 100) from rounding up past it through the binary fraction.
    const double rank = std::ceil(p / 100.0 * n - 1e-9);
    const std::size_t index = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

LatencySummary SummariseLatencies(std::vector<double> samples)
{
    LatencySummary summary;
    if (samples.empty())
        return summary;
    std::sort(samples.begin(), samples.end());
    summary.count = samples.size();
    summary.p50 = NearestRankPercentile(samples, 50);
    summary.p90 = NearestRankPercentile(samples, 90);
    summary.p99 = NearestRankPercentile(samples, 99);
    summary.max = samples.back();
    return summary;
}
