#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A data packet body with Counter measures (SID 108, value = the raw 16-bit
// count): one record of the station, one chunk at the given time, the counts
// in order. Its lines are easy to tell apart in a station file.
std::vector<uint8_t> CounterPacket(uint16_t stationId, uint32_t timestamp, const std::vector<uint16_t>& counts);

// The counts first, first + 1, ... (count of them).
std::vector<uint16_t> CountsFrom(uint16_t first, uint16_t count);

// The value column of a station file line, as printed ("%8.3f").
std::string ValueColumn(const std::string& line);
