/*
 * Test helpers that build a Counter data packet body through RecordBuilder, make runs of
 * consecutive counts for it, and pick the value column back out of a station file line.
 */
#include "tests/support/CounterPacket.h"

#include "tools/packets/RecordBuilder.h"

#include <gtest/gtest.h>

std::vector<uint8_t> CounterPacket(uint16_t stationId, uint32_t timestamp, const std::vector<uint16_t>& counts)
{
    RecordBuilder record(stationId);
    EXPECT_TRUE(record.StartChunk(timestamp));
    // Each count goes in as two bytes, high byte first: 300 becomes {1, 44}.
    for (uint16_t count : counts)
        EXPECT_TRUE(record.AddMeasure(108, 0, {static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)}));
    return record.GetBody();
}

std::vector<uint16_t> CountsFrom(uint16_t first, uint16_t count)
{
    std::vector<uint16_t> counts;
    for (uint16_t i = 0; i < count; ++i)
        counts.push_back(static_cast<uint16_t>(first + i));
    return counts;
}

std::string ValueColumn(const std::string& line)
{
    const auto last = line.rfind(" ; ");
    return last == std::string::npos ? std::string() : line.substr(last + 3);
}
