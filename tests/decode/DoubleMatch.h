#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

// The very same double: same bits, so the sign of a zero counts, and any NaN
// matches any NaN. The station data files print these values, so "close" is
// not good enough.
inline ::testing::AssertionResult SameDouble(double expected, double actual)
{
    const bool bothNan = std::isnan(expected) && std::isnan(actual);
    if (bothNan || std::memcmp(&expected, &actual, sizeof expected) == 0)
        return ::testing::AssertionSuccess();
    char text[96];
    std::snprintf(text, sizeof text, "expected %.17g, got %.17g", expected, actual);
    return ::testing::AssertionFailure() << text;
}
