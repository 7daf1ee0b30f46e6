#include "decode/WeatherSensors.h"

#include <cmath>

// Every formula keeps its order of evaluation and its literals exactly as
// the conversion is defined: reordering changes the last digits of the
// doubles, and the station data files print them.

namespace {

// SHT75 and EHT convert alike: a 14-bit temperature and a 12-bit
// humidity count, the humidity corrected for the temperature.
void ConvertSht(const RawData& d, Readings& values)
{
    const double t = static_cast<double>((d[0] << 6) + (d[1] >> 2)) / 100 - 39.6;
    const double s = static_cast<double>(((((d[1] & 3) << 8) + d[2]) << 2) + (d[3] >> 6));
    values[0] = t;
    values[1] = ((0.0405 * s - 4) - (s * 2.8e-06) * s) + (s * 8e-05 + 0.01) * (t - 25);
}

// Direction from the vane's 12-bit arc cosine reading, the half given apart.
double VaneDirection(unsigned count, bool westHalf)
{
    const double a = std::acos(static_cast<double>(count * 2) / 4095 - 1) * 360 / 6.2831854;
    return westHalf ? 360 - a : a;
}

double RainLevel(const RawData& d)
{
    return d.U16(0) * 0.254;
}

} // namespace

void SHT75::Convert(const RawData& d, Readings& values)
{
    ConvertSht(d, values);
}

void EHT::Convert(const RawData& d, Readings& values)
{
    ConvertSht(d, values);
}

void VP3::Convert(const RawData& d, Readings& values)
{
    const double e = static_cast<double>(d.U16(0)) / 100;
    const double t = static_cast<double>(d.U16(2)) / 10;
    const double es = std::exp(17.502 * t / (t + 240.97)) * 0.611;
    values[0] = t;
    values[1] = e / es * 100;
    values[2] = e;
}

void Anemo::Convert(const RawData& d, Readings& values)
{
    values[0] = static_cast<double>(d.U16(0)) / 1600 * 3600 / 60 * 1.6093 / 3.6;
    values[1] = static_cast<double>(d.U16(2)) * 360 / 4095;
}

void AnemoMean::Convert(const RawData& d, Readings& values)
{
    const unsigned r = d.U16(0);
    values[0] = VaneDirection(r & 0x7FFF, (r & 0x8000) != 0);
    values[1] = static_cast<double>(d.U16(2)) * 3600 / 600 * 1.6093 / 1600 / 3.6;
}

void AnemoMinMax::Convert(const RawData& d, Readings& values)
{
    // One 48-bit word: direction half, direction, mean speed count, then the
    // periods of the fastest and slowest turns of the cups.
    const bool westHalf = (d[0] >> 7) != 0;
    const unsigned direction = ((d[0] & 0x7F) << 5) + (d[1] >> 3);
    const unsigned meanCount = ((d[1] & 7) << 10) + (d[2] << 2) + (d[3] >> 6);
    const unsigned fastPeriod = ((d[3] & 0x3F) << 5) + (d[4] >> 3);
    const unsigned slowPeriod = ((d[4] & 7) << 8) + d[5];

    // A period of 0 or 2047 means the counter saw no full turn.
    const auto noTurn = [](unsigned period) { return period == 0 || period == 2047; };
    const double mean = meanCount * 0.015625;
    const double slow = noTurn(slowPeriod) ? 0 : 1024.0 / slowPeriod;
    const double fast = noTurn(fastPeriod) ? mean : 1024.0 / fastPeriod;
    const double min = slow <= mean ? slow : mean;
    const double max = fast >= mean ? fast : mean;

    values[0] = mean * 3.6;
    values[1] = min * 3.6;
    values[2] = max * 3.6;
    values[3] = VaneDirection(direction, westHalf);
}

void Rain::Convert(const RawData& d, Readings& values)
{
    values[0] = RainLevel(d);
}

void RainCumul::Convert(const RawData& d, Readings& values)
{
    values[0] = RainLevel(d);
}

void Solar::Convert(const RawData& d, Readings& values)
{
    values[0] = d.U16(0) * 2.5 / 4095 * 1000 / 1.67 * 6 / 5;
}

void SolarQ3XX::Convert(const RawData& d, Readings& values)
{
    values[0] = static_cast<double>(d.U16(0)) * 3 / 4095 * 1000 / 1.67;
}

void SolarQ3XXIntRef::Convert(const RawData& d, Readings& values)
{
    values[0] = d.U16(0) * 2.5 / 4095 * 21 / 20 * 1000 / 1.67;
}

void SP212::Convert(const RawData& d, Readings& values)
{
    values[0] = d.U16(0) * 2.5 / 4.095 * 0.5;
}

void MS5540::Convert(const RawData& d, Readings& values)
{
    // Temperatures below zero come as 16-bit two's complement; above 100.0 °C
    // nothing is expected, so readings over 1000 are taken as negative.
    const unsigned raw = d.U16(0);
    const long tenths = raw <= 1000 ? static_cast<long>(raw) : static_cast<long>(raw) - 65536;
    values[0] = static_cast<double>(tenths) / 10;
    values[1] = static_cast<double>(d.U16(2)) / 10;
}

void MicsOz47::Convert(const RawData& d, Readings& values)
{
    values[0] = static_cast<double>(d.U16(0)) / 10 - 40;
    values[1] = d.U16(2);
}

void Msg3003::Convert(const RawData& d, Readings& values)
{
    const unsigned raw = d.U16(0);
    values[0] = raw == 0 ? 0 : (5734.0 / raw - 1) * 220;
}

void Telaire1050::Convert(const RawData& d, Readings& values)
{
    values[0] = d.U16(0) * 2.5 / 4095 * 1000;
}

void TNX::Convert(const RawData& d, Readings& values)
{
    values[0] = d.U16(0) * 0.0625 - 273.15;
    values[1] = d.U16(2) * 0.0625 - 273.15;
}

void SR50A::Convert(const RawData& d, Readings& values)
{
    values[0] = static_cast<double>((d[0] << 6) + (d[1] >> 2)) / 10;
    values[1] = ((d[1] & 3) << 8) + d[2];
}
