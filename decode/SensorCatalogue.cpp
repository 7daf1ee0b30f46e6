/*
 * Holds the one constant table of sensor types and the lookups over it. FindSensorType serves
 * decoding by SID with a binary search, which a compile-time check keeps valid by requiring
 * strictly rising SIDs. IsIgnoredSid names the uncatalogued SIDs that are dropped silently.
 * FindSensorTypeByMaker lets a sensor class find its own row by comparing maker function pointers,
 * and stops the process when none matches.
 */
#include "decode/SensorType.h"

#include "decode/SoilWaterStationSensors.h"
#include "decode/WeatherSensors.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace {

using Q = Quantity;

// One row per sensor type, ordered by SID. A new type is one row here plus
// its class and conversion. Several types share a name; the SID tells them apart.
constexpr SensorType kCatalogue[] = {
    // {SID, class, short name, long name, accepted data lengths, quantities of the values in order}
    {1,   MakeSensor<Q5xx20Health>,    "Q5 Health", "Q5 Health",                  Exactly(10),    {Q::Voltage, Q::Voltage, Q::Space}},
    {2,   MakeSensor<SHT75>,           "SHT75",     "Sensirion SHT75",            Exactly(4),     {Q::TempAir, Q::HumAir}},
    {3,   MakeSensor<Anemo>,           "Anemo",     "Davis Anemometer [Instant]", Exactly(5),     {Q::WindSpeed, Q::WindDir}},
    {4,   MakeSensor<Solar>,           "Solar",     "Davis Solar Radiation",      Exactly(2),     {Q::SolRad}},
    {5,   MakeSensor<Rain>,            "Rain",      "Davis Rain Meter",           Exactly(2),     {Q::RainLvl}},
    {6,   MakeSensor<TNX>,             "TNX",       "Zytemp TNX",                 EitherOf(4, 5), {Q::TempGnd, Q::TempAir}},
    {7,   MakeSensor<ECTM>,            "ECTM",      "Decagon EC-TM",              Exactly(5),     {Q::TempGnd, Q::MoisGnd}},
    {8,   MakeSensor<MPS1>,            "MPS1",      "Decagon MPS-1",              Exactly(2),     {Q::PotGnd}},
    {9,   MakeSensor<TE5>,             "5TE",       "Decagon 5TE",                Exactly(6),     {Q::TempGnd, Q::MoisGnd, Q::CondGnd}},
    {10,  MakeSensor<AnemoMean>,       "Anemo",     "Davis Anemometer [Mean]",    Exactly(4),     {Q::WindDir, Q::WindSpeed}},
    {12,  MakeSensor<Q5xx23Health>,    "Q5 Health", "Q5 Health",                  Exactly(9),     {Q::Voltage, Q::Space}},
    {16,  MakeSensor<TM5>,             "5TM",       "Decagon 5TM",                Exactly(4),     {Q::TempGnd, Q::MoisGnd}},
    {17,  MakeSensor<SnapwellPhoto>,   "Lensmark",  "Lensmark",                   Exactly(4),     {Q::Luminosity}},
    {19,  MakeSensor<HS10>,            "10HS",      "Decagon 10HS",               Exactly(2),     {Q::VWC}},
    {20,  MakeSensor<SP212>,           "SP212",     "Apogee SP-212",              Exactly(2),     {Q::SolRad}},
    {21,  MakeSensor<EHT>,             "EHT",       "Decagon EHT",                Exactly(4),     {Q::TempAir, Q::HumAir}},
    {25,  MakeSensor<Q3xxBattery>,     "Q3 Health", "Q3 Health",                  EitherOf(4, 8), {Q::Voltage, Q::Current, Q::Space}},
    {30,  MakeSensor<AnemoMinMax>,     "Anemo",     "Davis Anemometer [Min/Max]", Exactly(6),     {Q::WindAvgSpeed, Q::WindMinSpeed, Q::WindMaxSpeed, Q::WindDir}},
    {31,  MakeSensor<RainCumul>,       "Rain",      "Davis Rain Meter",           Exactly(4),     {Q::RainLvl}},
    {32,  MakeSensor<VP3>,             "VP3",       "Decagon VP3",                Exactly(4),     {Q::TempAir, Q::HumAir, Q::VaporPress}},
    {35,  MakeSensor<SolarQ3XX>,       "Solar",     "Davis Solar Radiation",      Exactly(2),     {Q::SolRad}},
    {40,  MakeSensor<SolarQ3XXIntRef>, "Solar",     "Davis Solar Radiation",      Exactly(2),     {Q::SolRad}},
    {108, MakeSensor<Counter>,         "Counter",   "Dummy Counter",              AtLeast(2),     {Q::Counter}},
    {111, MakeSensor<Telaire1050>,     "Tel1050",   "Telaire 1050",               Exactly(2),     {Q::CO2Air}},
    {112, MakeSensor<MS5540>,          "MS5540",    "MS5540",                     Exactly(4),     {Q::TempAir, Q::AtmPres}},
    {113, MakeSensor<MicsOz47>,        "MicsOz47",  "Mics Ozone 47",              Exactly(4),     {Q::TempAir, Q::OzAir}},
    {114, MakeSensor<Msg3003>,         "Msg3003",   "Msg3003",                    Exactly(2),     {Q::OzAir}},
    {123, MakeSensor<SR50A>,           "SR50A",     "Campbell SR50A",             Exactly(3),     {Q::Distance, Q::Quality}},
    {137, MakeSensor<Q1xxHealth>,      "Q1 Health", "Q1 Health",                  Exactly(5),     {Q::Voltage}},
    {159, MakeSensor<CTD>,             "CTD",       "Decagon CTD",                AtLeast(6),     {Q::Depth, Q::TempWat, Q::CondWat}},
};

// Runs at compile time: any pair with equal or falling SIDs makes it false, so duplicate SIDs are
// rejected as well, and the binary search in FindSensorType can rely on the order.
constexpr bool IsOrderedBySid()
{
    // Each row is compared with the one before it, so a table of zero or one row passes.
    for (std::size_t i = 1; i < std::size(kCatalogue); ++i)
        if (kCatalogue[i - 1].sid >= kCatalogue[i].sid)
            return false;
    return true;
}
static_assert(IsOrderedBySid(), "FindSensorType searches the catalogue by SID");

// SIDs reserved by the stations for readings this server does not keep.
struct SidRange
{
    // Both ends are inclusive, so {0, 0} covers the single SID 0.
    unsigned first;
    unsigned last;
};
// CreateSensor consults these ranges only after FindSensorType has missed, so a catalogue SID
// falling inside a range would still be built. The list holds nine ranges and is scanned linearly.
constexpr SidRange kIgnoredSids[] = {
    {0, 0}, {11, 11}, {13, 13}, {18, 18}, {24, 24}, {109, 110}, {115, 122}, {124, 129}, {150, 150},
};

} // namespace

SensorTypeRange GetSensorCatalogue()
{
    // A view over the whole static table, valid for the life of the program.
    return {std::begin(kCatalogue), std::end(kCatalogue)};
}

const SensorType* FindSensorType(unsigned sid)
{
    // lower_bound returns the first row whose SID is not below the key. Example: sid 11 lands on
    // the row for 12, whose SID differs, so the result is null; sid 12 lands on that row and
    // returns it.
    const auto* row = std::lower_bound(std::begin(kCatalogue), std::end(kCatalogue), sid,
                                       [](const SensorType& type, unsigned key) { return type.sid < key; });
    // The end check comes first, so a SID above 159 never reads past the table.
    return row != std::end(kCatalogue) && row->sid == sid ? row : nullptr;
}

bool IsIgnoredSid(unsigned sid)
{
    // Example: 117 falls in 115-122 and counts as ignored; 130 is in no range, so CreateSensor
    // logs it as unknown the first time it appears.
    return std::any_of(std::begin(kIgnoredSids), std::end(kIgnoredSids),
                       [sid](const SidRange& range) { return sid >= range.first && sid <= range.last; });
}

// Compares function pointers in a linear scan: each class has its own MakeSensor instantiation, so
// the match is that class's row. SensorTypeOf keeps the result in a function-local static, so the
// scan runs once per class.
const SensorType& FindSensorTypeByMaker(SensorMaker make)
{
    for (const SensorType& type : kCatalogue)
        if (type.make == make)
            return type;
    // No row matched, so there is no SensorType to return a reference to. The process prints to
    // stderr and aborts, the first time such a class is constructed.
    std::fprintf(stderr, "A sensor class has no row in the sensor catalogue\n");
    std::abort();
}
