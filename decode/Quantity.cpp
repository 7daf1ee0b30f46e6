/*
 * Names quantity codes through a table indexed by code; a compile-time check requires exactly one
 * name for each code from 0 to Quantity::Depth.
 */
#include "decode/Quantity.h"

#include "decode/Sensor.h"

#include <iterator>

namespace {

// Indexed by quantity code.
const char* const kQuantityNames[] = {
    "TempAir",  "TempGnd",      "TempWat",      "HumAir",       "VaporPress", "SolRad",   "WindDir",
    "WindSpeed", "WindAvgSpeed", "WindMinSpeed", "WindMaxSpeed", "RainLvl",    "MoisGnd",  "PotGnd",
    "CondGnd",  "CondWat",      "Counter",      "AtmPres",      "CO2Air",     "OzAir",    "Luminosity",
    "Distance", "Quality",      "VWC",          "Voltage",      "Current",    "Space",    "Depth",
};
static_assert(std::size(kQuantityNames) == static_cast<int>(Quantity::Depth) + 1,
              "every quantity code needs its name");

} // namespace

const char* GetQuantityName(int code)
{
    // Any code outside 0-27, such as -1 or 28, gets the fallback instead of reading past the
    // table.
    if (code < 0 || code >= static_cast<int>(std::size(kQuantityNames)))
        return "Unknown";
    return kQuantityNames[code];
}

const char* SensorValue::GetQuantityName() const
{
    // The :: selects the free function; unqualified, the member's own name would hide it.
    return ::GetQuantityName(mQuantity);
}
