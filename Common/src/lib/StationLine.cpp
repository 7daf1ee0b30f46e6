/*
 * Builds one semicolon-separated line per value straight into the caller's string. DateOf caches
 * the date text per timestamp, and Append formats into room it reserves at the end of out, growing
 * that room once when the line is longer than expected.
 */
#include "Common/src/lib/StationLine.h"

#include "Common/src/lib/UtcDate.h"
#include "decode/Sensor.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kLineFormat = "%s ; %10u ; %-12s ; %2u ; %-12s ; %8.3f\r\n";
// Room for a line with names of ordinary length; longer ones are formatted again.
constexpr std::size_t kTypicalRoom = 128;

} // namespace

const char* StationLine::DateOf(uint32_t timestamp)
{
    if (!mHaveDate || timestamp != mDateTimestamp) {
        char date[UtcDate::kTextSize];
        UtcDate::FromUnix(static_cast<int64_t>(timestamp)).Format(date);
        // The cached text is the 17-character date plus " UTC": 21 characters and a NUL within
        // mDate's 24.
        std::snprintf(mDate, sizeof mDate, "%s UTC", date);
        mDateTimestamp = timestamp;
        mHaveDate = true;
    }
    return mDate;
}

void StationLine::Append(std::string& out, const Sensor& sensor, const SensorValue& value)
{
    const char* const date = DateOf(value.mTimestamp);
    const char* const shortName = sensor.GetShortName();
    const char* const quantityName = value.GetQuantityName();
    const std::size_t start = out.size();

    std::size_t room = kTypicalRoom;
    for (;;) {
        out.resize(start + room);
        const int length = std::snprintf(&out[start], room, kLineFormat, date, value.mTimestamp,
                                         shortName ? shortName : "", sensor.mIndex,
                                         quantityName ? quantityName : "", value.mValue);
        if (length < 0) { // cannot happen with these conversions; write nothing rather than garbage
            out.resize(start);
            return;
        }
        if (static_cast<std::size_t>(length) < room) {
            out.resize(start + static_cast<std::size_t>(length));
            return;
        }
        // A 150-character line makes the first pass report 150; room becomes 151 and the second
        // pass fits it exactly.
        room = static_cast<std::size_t>(length) + 1;
    }
}
