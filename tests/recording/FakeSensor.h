#pragma once

#include "decode/Sensor.h"

#include <atomic>
#include <string>
#include <utility>
#include <vector>

// A measure with whatever name, index and values a test needs; counts its
// deletions so that tests can see who freed a list.
class FakeSensor : public Sensor
{
public:
    struct Value
    {
        int quantity;
        double value;
    };

    FakeSensor(unsigned stationId, unsigned index, std::string shortName, uint32_t timestamp,
               const std::vector<Value>& values)
        : Sensor(stationId, index)
        , mShortName(std::move(shortName))
    {
        mValid = true;
        for (const Value& v : values) {
            SensorValue entry;
            entry.mValue = v.value;
            entry.mQuantity = v.quantity;
            entry.mTimestamp = timestamp;
            mValues.push_back(entry);
        }
    }
    ~FakeSensor() override { Deleted().fetch_add(1); }

    unsigned GetValueCount() const override { return static_cast<unsigned>(mValues.size()); }
    unsigned GetSid() const override { return 0; }
    const char* GetShortName() const override { return mShortName.c_str(); }
    const char* GetLongName() const override { return mShortName.c_str(); }

    static std::atomic<int>& Deleted()
    {
        static std::atomic<int> deleted{0};
        return deleted;
    }

private:
    std::string mShortName;
};

// Chains measures through mNext in the given order; returns the head.
inline Sensor* Chain(const std::vector<Sensor*>& measures)
{
    for (std::size_t i = 0; i + 1 < measures.size(); ++i)
        measures[i]->mNext = measures[i + 1];
    return measures.empty() ? nullptr : measures.front();
}
