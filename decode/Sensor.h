#pragma once

#include <cstdint>
#include <vector>

// One converted value of a measure.
struct SensorValue
{
    double mValue = 0.0;
    int mQuantity = 0;       // quantity code, see GetQuantityName
    uint32_t mTimestamp = 0; // UNIX seconds (UTC) of the chunk that carried the measure

    // Name of mQuantity ("TempAir" ... "Depth"), "Unknown" outside 0-27.
    const char* GetQuantityName() const;
};

// A decoded measure. Measures are chained through mNext into lists; whoever
// holds the head of a list owns every node (free it with FreeSensorList).
// Every concrete sensor type derives directly from this class.
class Sensor
{
public:
    virtual ~Sensor() = default;

    virtual unsigned GetValueCount() const = 0;
    virtual unsigned GetSid() const = 0;
    virtual const char* GetShortName() const = 0;
    virtual const char* GetLongName() const = 0;

    bool mValid = false;
    // GetValueCount() entries in the type's fixed order when mValid, else empty.
    std::vector<SensorValue> mValues;
    Sensor* mNext = nullptr;   // not owned by this node: deleting a node never follows it
    unsigned mIndex = 0;       // 4-bit index of the extended measure header, 0 otherwise
    unsigned mStationId = 0;   // station of the data record that carried the measure

protected:
    Sensor(unsigned stationId, unsigned index)
        : mIndex(index)
        , mStationId(stationId)
    {
    }
    Sensor(const Sensor&) = delete;
    Sensor& operator=(const Sensor&) = delete;
};

// Deletes every node of a list, reading each mNext before deleting its node.
void FreeSensorList(Sensor* head);
