#include "decode/SoilWaterStationSensors.h"

#include <cstdint>

// Every formula keeps its order of evaluation and its literals exactly as
// the conversion is defined: reordering changes the last digits of the
// doubles, and the station data files print them.

namespace {

// Decagon's probes report temperature in tenths of a degree above -40 °C.
double DecagonTemperature(const RawData& d)
{
    return (static_cast<double>(d.U16(0)) - 400) / 10;
}

// The CTD's readings are sign and magnitude, so a set sign bit over a zero
// magnitude is negative zero, which is what the probe sent.
bool SignBit(unsigned raw)
{
    return (raw & 0x8000) != 0;
}
double Magnitude(unsigned raw)
{
    return raw & 0x7FFF;
}

// Storage readings are scaled by 1/1024, a power of two: no rounding.
double Kilobytes(uint32_t bytes)
{
    return bytes * 0.0009765625;
}

// A Q3 station sends all ones when it has no storage reading.
constexpr uint32_t kNoStorageReading = 4294967295u;

} // namespace

void HS10::Convert(const RawData& d, Readings& values)
{
    const double x = d.U16(0) * 2.5 / 8.19;
    values[0] = ((2.97e-09 * x) * x) * x - (x * 7.37e-06) * x + x * 0.00669 - 1.92;
}

void TE5::Convert(const RawData& d, Readings& values)
{
    // Above 900 (temperature) and 700 (conductivity) the probe compresses its
    // scale: each count stands for five.
    const unsigned r = d.U16(0);
    const unsigned rt = r <= 900 ? r : (r - 900) * 5 + 900;
    const unsigned c = d.U16(4);
    const unsigned cc = c <= 700 ? c : c * 5 - 3500 + 700;
    values[0] = (static_cast<double>(rt) - 400) / 10;
    values[1] = static_cast<double>(d.U16(2)) / 50;
    values[2] = static_cast<double>(cc) / 100;
}

void TM5::Convert(const RawData& d, Readings& values)
{
    const double p = static_cast<double>(d.U16(2)) / 50;
    values[0] = DecagonTemperature(d);
    values[1] = (((4.3e-06 * p) * p) * p - (p * 0.00055) * p + p * 0.0292 - 0.053) * 100;
}

void ECTM::Convert(const RawData& d, Readings& values)
{
    values[0] = DecagonTemperature(d);
    values[1] = (d.U16(2) * 0.00104 - 0.5) * 100;
}

void MPS1::Convert(const RawData& d, Readings& values)
{
    values[0] = static_cast<double>(d.U16(0)) * 2500 / 4095;
}

void CTD::Convert(const RawData& d, Readings& values)
{
    const unsigned depth = d.U16(0);
    const unsigned temperature = d.U16(2);
    const unsigned conductivity = d.U16(4);
    values[0] = SignBit(depth) ? -Magnitude(depth) : Magnitude(depth);
    values[1] = SignBit(temperature) ? Magnitude(temperature) / -10 : Magnitude(temperature) / 10;
    values[2] = SignBit(conductivity) ? -Magnitude(conductivity) : Magnitude(conductivity);
}

void Counter::Convert(const RawData& d, Readings& values)
{
    values[0] = d.U16(0);
}

void SnapwellPhoto::Convert(const RawData& d, Readings& values)
{
    values[0] = d.U16(0) * 2.5 / 4095;
}

void Q1xxHealth::Convert(const RawData& d, Readings& values)
{
    // The second byte is added whole to the shifted first one, as the
    // station's firmware packs it.
    const unsigned n = (d[0] << 4) + d[1];
    values[0] = static_cast<double>(n * 156) * 2.5 / 4095 / 56;
}

void Q3xxBattery::Convert(const RawData& d, Readings& values)
{
    values[0] = static_cast<double>(d.U16(0) * 162) * 2.5 / 4095 / 62;
    values[1] = d.U16(2) * 2.5 / 4095 * 1000 / 22;
    if (d.Length() == 8 && d.U32(4) != kNoStorageReading)
        values[2] = Kilobytes(d.U32(4));
    else
        values[2] = kNoStorageReading;
}

void Q5xx20Health::Convert(const RawData& d, Readings& values)
{
    const unsigned battery = (d[0] << 4) + (d[1] >> 4);
    const unsigned supply = ((d[1] & 0x0F) << 8) + d[2];
    values[0] = battery * 2.4 * 2.5 / 4095;
    values[1] = supply * 6.12 * 2.5 / 4095 + 0.242;
    values[2] = Kilobytes(d.U32(6));
}

void Q5xx23Health::Convert(const RawData& d, Readings& values)
{
    const unsigned n = (d[0] << 4) + d[1];
    values[0] = static_cast<double>(n * 6) * 2.5 / 4095;
    values[1] = Kilobytes(d.U32(5));
}
