#pragma once

#include <cstddef>
#include <vector>

// Percentiles of a set of latencies, by the nearest-rank method: the p-th
// percentile of n sorted samples is the sample of rank ceil(p / 100 * n)
// (rank 1 being the smallest), so every figure is a latency that was seen.
struct LatencySummary
{
    std::size_t count = 0; // all figures are 0 when there were no samples
    double p50 = 0;
    double p90 = 0;
    double p99 = 0;
    double max = 0;
};

// The sample of nearest rank for percentile p (0-100) of sorted samples;
// p of 0 gives the smallest. The samples must not be empty.
double NearestRankPercentile(const std::vector<double>& sorted, double p);

// Sorts the samples (taken by value) and summarises them.
LatencySummary SummariseLatencies(std::vector<double> samples);
