#pragma once

#include "decode/Quantity.h"
#include "decode/Sensor.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>

// The most values any sensor type yields.
constexpr unsigned kMaxSensorValues = 4;

// Data lengths (bytes after the measure header) a sensor type accepts.
struct AcceptedLengths
{
    std::size_t first;
    std::size_t second; // equal to first when only one length is accepted
    bool orMore;        // every length from first upwards

    constexpr bool Accepts(std::size_t length) const
    {
        return length == first || length == second || (orMore && length >= first);
    }
    // Fewest bytes a valid measure brings: its conversion reads no further.
    constexpr std::size_t Shortest() const { return first < second ? first : second; }
};

constexpr AcceptedLengths Exactly(std::size_t length) { return {length, length, false}; }
constexpr AcceptedLengths EitherOf(std::size_t a, std::size_t b) { return {a, b, false}; }
constexpr AcceptedLengths AtLeast(std::size_t length) { return {length, length, true}; }

// Quantities of a type's values, in the order of its mValues.
struct QuantityList
{
    Quantity codes[kMaxSensorValues] = {};
    unsigned count = 0;

    constexpr QuantityList(std::initializer_list<Quantity> quantities)
    {
        for (Quantity q : quantities)
            codes[count++] = q;
    }
};

// Builds an object of one sensor class, with the arguments of its constructor.
using SensorMaker = Sensor* (*)(unsigned stationId, unsigned index, uint32_t timestamp,
                                const uint8_t* data, std::size_t length);

// One row of the sensor catalogue: everything the system knows about a sensor
// type except its arithmetic, which lives in its class.
struct SensorType
{
    unsigned sid;
    SensorMaker make;
    const char* shortName;
    const char* longName;
    AcceptedLengths lengths;
    QuantityList quantities;
};

template <class SensorClass>
Sensor* MakeSensor(unsigned stationId, unsigned index, uint32_t timestamp, const uint8_t* data,
                   std::size_t length)
{
    return new SensorClass(stationId, index, timestamp, data, length);
}

// The catalogue, ordered by SID.
struct SensorTypeRange
{
    const SensorType* first;
    const SensorType* last;
    const SensorType* begin() const { return first; }
    const SensorType* end() const { return last; }
};
SensorTypeRange GetSensorCatalogue();

// The row of a catalogue SID, null for any other SID.
const SensorType* FindSensorType(unsigned sid);

// SIDs that belong to no class and are dropped without a word.
bool IsIgnoredSid(unsigned sid);

// The row whose class builds with this maker; aborts when the class has no row,
// which only a class added without its catalogue row can cause.
const SensorType& FindSensorTypeByMaker(SensorMaker make);

// The catalogue row of a sensor class, found once.
template <class SensorClass>
const SensorType& SensorTypeOf()
{
    static const SensorType& type = FindSensorTypeByMaker(&MakeSensor<SensorClass>);
    return type;
}
