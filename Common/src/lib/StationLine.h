#pragma once

#include <cstdint>
#include <string>

class Sensor;
struct SensorValue;

// Formats the lines of the station data files, one per value:
//   "13/05/14 16:53:20 UTC ; 1400000000 ; 10HS         ;  0 ; VWC          ;    0.123\r\n"
// (UTC date and time of the value's timestamp, the timestamp itself, the
// measure's short name and index, the quantity name, the value). Names longer
// than their column widen it rather than being cut.
class StationLine
{
public:
    // Appends the line of one value of a measure to out.
    void Append(std::string& out, const Sensor& sensor, const SensorValue& value);

private:
    // All values of a measure, and mostly the measures of a chunk, share their
    // timestamp: the date text is made once per timestamp.
    const char* DateOf(uint32_t timestamp);

    bool mHaveDate = false;
    uint32_t mDateTimestamp = 0;
    char mDate[24] = {};
};
