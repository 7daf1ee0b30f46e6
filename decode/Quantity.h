#pragma once

// Quantity codes of converted values (SensorValue::mQuantity). The numbers are
// part of the station data files' meaning: never renumber them.
enum class Quantity : int
{
    TempAir = 0,
    TempGnd = 1,
    TempWat = 2,
    HumAir = 3,
    VaporPress = 4,
    SolRad = 5,
    WindDir = 6,
    WindSpeed = 7,
    WindAvgSpeed = 8,
    WindMinSpeed = 9,
    WindMaxSpeed = 10,
    RainLvl = 11,
    MoisGnd = 12,
    PotGnd = 13,
    CondGnd = 14,
    CondWat = 15,
    Counter = 16,
    AtmPres = 17,
    CO2Air = 18,
    OzAir = 19,
    Luminosity = 20,
    Distance = 21,
    Quality = 22,
    VWC = 23,
    Voltage = 24,
    Current = 25,
    Space = 26,
    Depth = 27,
};

// Name of a quantity code, "Unknown" for any code without one.
const char* GetQuantityName(int code);
