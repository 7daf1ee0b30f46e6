// Hostile bytes into the data packet decoder: it must never read outside the
// input, and every list it returns must hold only sound measures and be freed
// completely (the leak checker runs at exit).

#include "decode/DataPacketDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

// A measure the decoder hands out must be valid and carry its type's values.
bool IsSound(const Sensor& sensor)
{
    if (!sensor.mValid || sensor.mIndex > 15 || sensor.mStationId > 65535)
        return false;
    if (sensor.mValues.size() != sensor.GetValueCount() || sensor.GetValueCount() == 0)
        return false;
    for (const SensorValue& value : sensor.mValues)
        if (value.mTimestamp <= 1230768000u || value.mTimestamp != sensor.mValues[0].mTimestamp)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    Sensor* head = DecodeDataPacket(data, size);
    for (const Sensor* sensor = head; sensor; sensor = sensor->mNext)
        if (!IsSound(*sensor))
            std::abort();
    FreeSensorList(head);
    return 0;
}
