#pragma once

#include "decode/Sensor.h"

#include <cstddef>
#include <cstdint>

// One measure to one object of its sensor class, owned by the caller; the
// object is invalid when its class rejects the data length (the caller looks
// at mValid). Null for an ignored SID, for an unknown SID (reported through
// LogError the first time it is seen in this process) and when memory runs
// out. Safe to call from several threads at once.
Sensor* CreateSensor(unsigned stationId, unsigned sid, unsigned index, uint32_t timestamp,
                     const uint8_t* data, std::size_t length);
