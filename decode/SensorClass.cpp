/*
 * Runs the part every sensor constructor shares, taking quantities and accepted lengths from the
 * class's catalogue row.
 */
#include "decode/SensorClass.h"

void FillSensor(Sensor& sensor, const SensorType& type, uint32_t timestamp, const uint8_t* data,
                std::size_t length, Conversion convert)
{
    // On a rejected length, mValid stays false, mValues stays empty and the data go unread.
    if (!type.lengths.Accepts(length))
        return;
    Readings values{};
    convert(RawData(data, length), values);
    sensor.mValues.reserve(type.quantities.count);
    for (unsigned i = 0; i < type.quantities.count; ++i)
        sensor.mValues.push_back({values[i], static_cast<int>(type.quantities.codes[i]), timestamp});
    sensor.mValid = true;
}
