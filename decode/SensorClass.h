#pragma once

#include "decode/Sensor.h"
#include "decode/SensorType.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>

// A measure's data bytes as a conversion sees them: d[i] is the i-th byte,
// multi-byte readings are big-endian and unsigned. A conversion only runs on a
// length its type accepts, so it never reads past the shortest such length.
class RawData
{
public:
    RawData(const uint8_t* bytes, std::size_t length)
        : mBytes(bytes)
        , mLength(length)
    {
    }

    unsigned operator[](std::size_t i) const
    {
        assert(i < mLength);
        return mBytes[i];
    }
    unsigned U16(std::size_t i) const { return ((*this)[i] << 8) | (*this)[i + 1]; }
    uint32_t U32(std::size_t i) const
    {
        return (static_cast<uint32_t>(U16(i)) << 16) | static_cast<uint32_t>(U16(i + 2));
    }
    std::size_t Length() const { return mLength; }

private:
    const uint8_t* mBytes;
    std::size_t mLength;
};

// A conversion's results, in the order of the type's quantities.
using Readings = std::array<double, kMaxSensorValues>;
using Conversion = void (*)(const RawData& d, Readings& values);

// The construction every sensor class shares: values from the conversion when
// the catalogue row accepts the length, otherwise an invalid measure whose
// data are never read.
void FillSensor(Sensor& sensor, const SensorType& type, uint32_t timestamp, const uint8_t* data,
                std::size_t length, Conversion convert);

// Declares one sensor class: a direct subclass of Sensor whose constant
// answers come from its catalogue row. The class adds only its Convert.
#define NORVANE_SENSOR_CLASS(Class)                                                              \
    class Class final : public Sensor                                                            \
    {                                                                                            \
    public:                                                                                      \
        Class(unsigned stationId, unsigned index, uint32_t timestamp, const uint8_t* data,       \
              std::size_t length)                                                                \
            : Sensor(stationId, index)                                                           \
        {                                                                                        \
            FillSensor(*this, SensorTypeOf<Class>(), timestamp, data, length, &Class::Convert);  \
        }                                                                                        \
        unsigned GetValueCount() const override { return SensorTypeOf<Class>().quantities.count; } \
        unsigned GetSid() const override { return SensorTypeOf<Class>().sid; }                   \
        const char* GetShortName() const override { return SensorTypeOf<Class>().shortName; }   \
        const char* GetLongName() const override { return SensorTypeOf<Class>().longName; }     \
        static void Convert(const RawData& d, Readings& values);                                 \
    }
