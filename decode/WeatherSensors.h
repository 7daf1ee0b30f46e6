#pragma once

#include "decode/SensorClass.h"

// Sensors of the air, wind, rain, sunlight and surfaces. Their SIDs, names,
// lengths and quantities are rows of the catalogue (SensorCatalogue.cpp).

// Air temperature and humidity.
NORVANE_SENSOR_CLASS(SHT75);
NORVANE_SENSOR_CLASS(EHT);
NORVANE_SENSOR_CLASS(VP3);

// Wind.
NORVANE_SENSOR_CLASS(Anemo);
NORVANE_SENSOR_CLASS(AnemoMean);
NORVANE_SENSOR_CLASS(AnemoMinMax);

// Rain.
NORVANE_SENSOR_CLASS(Rain);
NORVANE_SENSOR_CLASS(RainCumul);

// Solar radiation.
NORVANE_SENSOR_CLASS(Solar);
NORVANE_SENSOR_CLASS(SolarQ3XX);
NORVANE_SENSOR_CLASS(SolarQ3XXIntRef);
NORVANE_SENSOR_CLASS(SP212);

// Pressure and gases.
NORVANE_SENSOR_CLASS(MS5540);
NORVANE_SENSOR_CLASS(MicsOz47);
NORVANE_SENSOR_CLASS(Msg3003);
NORVANE_SENSOR_CLASS(Telaire1050);

// Surface temperature and distance.
NORVANE_SENSOR_CLASS(TNX);
NORVANE_SENSOR_CLASS(SR50A);
