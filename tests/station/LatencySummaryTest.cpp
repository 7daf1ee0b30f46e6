/*
 * Checks SummariseLatencies and NearestRankPercentile against nearest-rank percentiles worked out
 * by hand. A table gives sample sets with their expected p50, p90, p99 and max. Further tests
 * cover the empty input, the rank bounds at both ends, and whole ranks that binary rounding must
 * not push up.
 */
#include "tools/station/cli/LatencySummary.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Returns last down to first, for example Range(1, 3) gives 3, 2, 1.
std::vector<double> Range(int first, int last)
{
    std::vector<double> values;
    // Descending, so that the summary has to sort them.
    for (int v = last; v >= first; --v)
        values.push_back(v);
    return values;
}

struct SummaryCase
{
    const char* why;
    std::vector<double> samples;
    // Compared with EXPECT_EQ, so each expected value must come out exactly, not merely close.
    double p50, p90, p99, max;
};

// Nearest rank: the p-th percentile of n samples is the sample of rank
// ceil(p * n / 100), worked out by hand for each row.
const SummaryCase kCases[] = {
    {"one sample is every percentile", {5.5}, 5.5, 5.5, 5.5, 5.5},
    {"three samples: ranks 2, 3, 3", {3, 1, 2}, 2, 3, 3, 3},
    {"ten samples: ranks 5, 9, 10", Range(1, 10), 5, 9, 10, 10},
    {"a hundred: p99 is rank 99, not 100", Range(1, 100), 50, 90, 99, 100},
    {"two hundred: ranks 100, 180, 198", Range(1, 200), 100, 180, 198, 200},
    {"a slow outlier shows only in the max", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                                              1, 1, 1, 250},
     1, 1, 1, 250},
    {"duplicates", {7, 7, 1, 7}, 7, 7, 7, 7},
    {"fractions kept", {0.25, 0.125, 2.5, 0.5}, 0.25, 2.5, 2.5, 2.5},
};

TEST(LatencySummary, NearestRankTable)
{
    // Each row is checked in turn and c.why tags any failure with its row. For {3, 1, 2}, sorted
    // to 1, 2, 3: p50 is rank ceil(1.5) = 2, p90 rank ceil(2.7) = 3 and p99 rank ceil(2.97) = 3.
    for (const SummaryCase& c : kCases) {
        const LatencySummary summary = SummariseLatencies(c.samples);
        // In the outlier row, 99 ones come before 250, so p99 is rank 99, a one, and only max
        // reaches 250.
        EXPECT_EQ(summary.count, c.samples.size()) << c.why;
        EXPECT_EQ(summary.p50, c.p50) << c.why;
        EXPECT_EQ(summary.p90, c.p90) << c.why;
        EXPECT_EQ(summary.p99, c.p99) << c.why;
        EXPECT_EQ(summary.max, c.max) << c.why;
    }
}

TEST(LatencySummary, NoSamplesGiveZeros)
{
    // Empty input is not refused: the count is 0 and every figure is 0.
    const LatencySummary summary = SummariseLatencies({});
    EXPECT_EQ(summary.count, 0u);
    EXPECT_EQ(summary.p50, 0);
    EXPECT_EQ(summary.p99, 0);
    EXPECT_EQ(summary.max, 0);
}

TEST(LatencySummary, PercentileBounds)
{
    const std::vector<double> sorted = {1, 2, 3, 4};
    // By the formula, p 0 gives rank 0, yet the first sample comes back, so the rank is held at 1
    // or more. 25 % of 4 is exactly rank 1, while 26 % already gives rank ceil(1.04) = 2.
    EXPECT_EQ(NearestRankPercentile(sorted, 0), 1);
    EXPECT_EQ(NearestRankPercentile(sorted, 25), 1);
    EXPECT_EQ(NearestRankPercentile(sorted, 26), 2);
    EXPECT_EQ(NearestRankPercentile(sorted, 75), 3);
    EXPECT_EQ(NearestRankPercentile(sorted, 100), 4);
}

// 7 % and 55 % of 100 are whole ranks, though 7 / 100.0 * 100 comes out a
// hair above 7 in binary: the rank must stay 7 (55), not become 8 (56).
TEST(LatencySummary, WholeRanksStayWhole)
{
    std::vector<double> sorted;
    for (int v = 1; v <= 100; ++v)
        sorted.push_back(v);
    EXPECT_EQ(NearestRankPercentile(sorted, 7), 7);
    EXPECT_EQ(NearestRankPercentile(sorted, 55), 55);
    // 7.5 % of 100 is 7.5, which ceil turns into rank 8, so only whole ranks are kept from
    // rounding up.
    EXPECT_EQ(NearestRankPercentile(sorted, 7.5), 8);
}

} // namespace
