#include "decode/CorruptionCounter.h"

#include "Common/src/lib/Log.h"
#include "decode/Sensor.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace {

constexpr uint64_t kLastReported = 9;
constexpr uint64_t kSilencing = 10;

class CorruptionCounts
{
public:
    // Counts one more corrupted measure of a SID; the SID's new total.
    uint64_t Add(unsigned sid)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return ++mCounts[sid];
    }

private:
    std::mutex mMutex;
    std::unordered_map<unsigned, uint64_t> mCounts;
};

CorruptionCounts& Counts()
{
    static CorruptionCounts counts;
    return counts;
}

} // namespace

void ReportCorruptedMeasure(const Sensor& sensor)
{
    // Logged outside the counter's lock: the log may block on its writer.
    const uint64_t count = Counts().Add(sensor.GetSid());
    if (count <= kLastReported)
        LogError("Corrupted measure found (%s)", sensor.GetLongName());
    else if (count == kSilencing)
        LogError("Too many corrupted measures for %s, disabling warnings...", sensor.GetLongName());
}
