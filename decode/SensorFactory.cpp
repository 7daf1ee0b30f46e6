#include "decode/SensorFactory.h"

#include "Common/src/lib/Log.h"
#include "decode/SensorType.h"

#include <mutex>
#include <new>
#include <unordered_set>

namespace {

// Unknown SIDs already reported: a station with a sensor this server does not
// know would otherwise fill the log with one line per measure.
class UnknownSidRegistry
{
public:
    // True the first time a SID is seen.
    bool Insert(unsigned sid)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        return mSids.insert(sid).second;
    }

private:
    std::mutex mMutex;
    std::unordered_set<unsigned> mSids;
};

UnknownSidRegistry& UnknownSids()
{
    static UnknownSidRegistry registry;
    return registry;
}

} // namespace

Sensor* CreateSensor(unsigned stationId, unsigned sid, unsigned index, uint32_t timestamp,
                     const uint8_t* data, std::size_t length)
{
    try {
        if (const SensorType* type = FindSensorType(sid))
            return type->make(stationId, index, timestamp, data, length);
        if (IsIgnoredSid(sid))
            return nullptr;
        if (UnknownSids().Insert(sid))
            LogError("Unknown sensor (SID=%u)", sid);
    } catch (const std::bad_alloc&) {
        // Without memory the measure is dropped like any unusable one.
    }
    return nullptr;
}
