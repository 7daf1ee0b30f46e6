#pragma once

#include "decode/SensorClass.h"

// Sensors of soil and water, counters and light, and the station's own supply
// and storage readings. Their SIDs, names, lengths and quantities are rows of
// the catalogue (SensorCatalogue.cpp).

// Soil moisture and temperature.
NORVANE_SENSOR_CLASS(HS10);
NORVANE_SENSOR_CLASS(TE5);
NORVANE_SENSOR_CLASS(TM5);
NORVANE_SENSOR_CLASS(ECTM);
NORVANE_SENSOR_CLASS(MPS1);

// Water.
NORVANE_SENSOR_CLASS(CTD);

// Counting and light.
NORVANE_SENSOR_CLASS(Counter);
NORVANE_SENSOR_CLASS(SnapwellPhoto);

// Station supply and storage.
NORVANE_SENSOR_CLASS(Q1xxHealth);
NORVANE_SENSOR_CLASS(Q3xxBattery);
NORVANE_SENSOR_CLASS(Q5xx20Health);
NORVANE_SENSOR_CLASS(Q5xx23Health);
