// Every sensor class against values worked out by hand and with Python's IEEE
// doubles from the conversion formulas, evaluated in the same order.

#include "decode/Quantity.h"
#include "decode/SensorFactory.h"
#include "decode/SensorType.h"
#include "decode/SoilWaterStationSensors.h"
#include "decode/WeatherSensors.h"
#include "tests/decode/DoubleMatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using Q = Quantity;

// Every sensor here is created with these three values, so ExpectMeasure and the timestamp checks
// hold for any row.
constexpr unsigned kStation = 4711;
constexpr unsigned kIndex = 9;
constexpr uint32_t kTime = 1700000000;

// An expected value. The quantity is compared, as an int, with mQuantity.
struct Value
{
    Quantity quantity;
    double value;
};

// The dynamic_cast yields null when the sensor is not a T, so each row can hold a plain function
// pointer that checks its class.
template <class T>
bool IsA(const Sensor& sensor)
{
    return dynamic_cast<const T*>(&sensor) != nullptr;
}

// Takes ownership of the sensor CreateSensor returns, so each test deletes it when the pointer
// goes out of scope.
std::unique_ptr<Sensor> Create(unsigned sid, const Bytes& data)
{
    return std::unique_ptr<Sensor>(CreateSensor(kStation, sid, kIndex, kTime, data.data(), data.size()));
}

// A sensor created alone must carry the station and index it was given and no next link.
void ExpectMeasure(const Sensor& sensor)
{
    EXPECT_EQ(sensor.mStationId, kStation);
    EXPECT_EQ(sensor.mIndex, kIndex);
    EXPECT_EQ(sensor.mNext, nullptr);
}

// One row per class: its catalogue constants, one measure with its values,
// and lengths it must accept (other than the measure's) or reject.
struct SensorClassCase
{
    const char* name;
    unsigned sid;
    // Set to IsA of the row's class, and called on the created sensor.
    bool (*isClass)(const Sensor&);
    const char* shortName;
    const char* longName;
    // The measure's data; its length is the one the row's values are worked out from.
    Bytes data;
    std::vector<Value> values;
    // Extra lengths to test. For accepted lengths the data is truncated or padded with 0xEE.
    // Rejected lengths are passed with no data at all.
    std::vector<std::size_t> accepted;
    std::vector<std::size_t> rejected;
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const SensorClassCase& c, std::ostream* os)
{
    *os << c.name;
}

// The rows must stay in catalogue order, which SensorCatalogueTest checks. Several classes share
// names, such as Q5 Health for SIDs 1 and 12, and Davis Rain Meter for SIDs 5 and 31; only the SID
// tells them apart.
const SensorClassCase kClasses[] = {
    // d0 d1 = 0xABC battery count, d1 d2 = 0xDEF supply count, U32(6) = 0x12345678.
    {"Q5xx20Health", 1, IsA<Q5xx20Health>, "Q5 Health", "Q5 Health",
     {0xAB, 0xCD, 0xEF, 0x11, 0x22, 0x33, 0x12, 0x34, 0x56, 0x78},
     {{Q::Voltage, 4.026373626373626}, {Q::Voltage, 13.569252747252747}, {Q::Space, 298261.6171875}},
     {}, {0, 2, 9, 11, 16}},
    // T count 6090 -> 21.3; S = 0xBCB with the low six bits of d3 set (ignored).
    {"SHT75", 2, IsA<SHT75>, "SHT75", "Sensirion SHT75", {0x5F, 0x2B, 0xF2, 0xFF},
     {{Q::TempAir, 21.299999999999997}, {Q::HumAir, 112.7393948}}, {}, {2, 3, 5}},
    {"Anemo", 3, IsA<Anemo>, "Anemo", "Davis Anemometer [Instant]", {0x12, 0x34, 0x0A, 0xBC, 0xEE},
     {{Q::WindSpeed, 78.11810416666665}, {Q::WindDir, 241.58241758241758}}, {}, {2, 4, 6}},
    {"Solar", 4, IsA<Solar>, "Solar", "Davis Solar Radiation", {0x04, 0x02},
     {{Q::SolRad, 450.08883332236627}}, {}, {1, 3}},
    {"Rain", 5, IsA<Rain>, "Rain", "Davis Rain Meter", {0x00, 0x0A}, {{Q::RainLvl, 2.54}}, {}, {1, 4}},
    {"TNX", 6, IsA<TNX>, "TNX", "Zytemp TNX", {0x12, 0x02, 0x12, 0x5B},
     {{Q::TempGnd, 14.975000000000023}, {Q::TempAir, 20.537500000000023}}, {5}, {2, 3, 6}},
    {"ECTM", 7, IsA<ECTM>, "ECTM", "Decagon EC-TM", {0x02, 0x1E, 0x02, 0xD1, 0x77},
     {{Q::TempGnd, 14.2}, {Q::MoisGnd, 24.983999999999995}}, {}, {2, 4, 6}},
    {"MPS1", 8, IsA<MPS1>, "MPS1", "Decagon MPS-1", {0x0F, 0xFF}, {{Q::PotGnd, 2500.0}}, {}, {1, 3}},
    // R = 912 -> (12 * 5 + 900 - 400) / 10 = 56; C = 705 -> (3525 - 3500 + 700) / 100 = 7.25.
    {"TE5", 9, IsA<TE5>, "5TE", "Decagon 5TE", {0x03, 0x90, 0x04, 0xCE, 0x02, 0xC1},
     {{Q::TempGnd, 56.0}, {Q::MoisGnd, 24.6}, {Q::CondGnd, 7.25}}, {}, {2, 5, 7}},
    {"AnemoMean", 10, IsA<AnemoMean>, "Anemo", "Davis Anemometer [Mean]", {0x05, 0x78, 0x04, 0xE2},
     {{Q::WindDir, 108.4356447987528}, {Q::WindSpeed, 2.0954427083333336}}, {}, {2, 3, 5}},
    {"Q5xx23Health", 12, IsA<Q5xx23Health>, "Q5 Health", "Q5 Health",
     {0xD6, 0x10, 0xAA, 0xBB, 0xCC, 0x00, 0x20, 0x00, 0x01},
     {{Q::Voltage, 12.6007326007326}, {Q::Space, 2048.0009765625}}, {}, {2, 8, 10}},
    {"TM5", 16, IsA<TM5>, "5TM", "Decagon 5TM", {0x02, 0x13, 0x03, 0xE8},
     {{Q::TempGnd, 13.1}, {Q::MoisGnd, 34.53999999999999}}, {}, {2, 3, 5}},
    {"SnapwellPhoto", 17, IsA<SnapwellPhoto>, "Lensmark", "Lensmark", {0x07, 0xAE, 0x12, 0x34},
     {{Q::Luminosity, 1.2002442002442002}}, {}, {2, 3, 5}},
    {"HS10", 19, IsA<HS10>, "10HS", "Decagon 10HS", {0x0A, 0x8C}, {{Q::VWC, 0.25025568924494124}}, {}, {1, 3}},
    {"SP212", 20, IsA<SP212>, "SP212", "Apogee SP-212", {0x05, 0xC2}, {{Q::SolRad, 449.93894993895}}, {}, {1, 3}},
    {"EHT", 21, IsA<EHT>, "EHT", "Decagon EHT", {0x60, 0x19, 0xCC, 0x3F},
     {{Q::TempAir, 21.9}, {Q::HumAir, 60.553}}, {}, {2, 3, 5}},
    {"Q3xxBattery", 25, IsA<Q3xxBattery>, "Q3 Health", "Q3 Health",
     {0x1E, 0xDB, 0x04, 0xED, 0x00, 0xF0, 0x00, 0x00},
     {{Q::Voltage, 12.600319035802906}, {Q::Current, 34.992784992785}, {Q::Space, 15360.0}},
     {4}, {2, 5, 6, 7, 9, 16}},
    // F 1, D 1000, A 300, Pfast 100, Pslow 900.
    {"AnemoMinMax", 30, IsA<AnemoMinMax>, "Anemo", "Davis Anemometer [Min/Max]",
     {0x9F, 0x40, 0x4B, 0x03, 0x23, 0x84},
     {{Q::WindAvgSpeed, 16.875}, {Q::WindMinSpeed, 4.096}, {Q::WindMaxSpeed, 36.864000000000004},
      {Q::WindDir, 239.22957052848096}},
     {}, {2, 5, 7}},
    {"RainCumul", 31, IsA<RainCumul>, "Rain", "Davis Rain Meter", {0x01, 0x00, 0x12, 0x34},
     {{Q::RainLvl, 65.024}}, {}, {2, 3, 5}},
    {"VP3", 32, IsA<VP3>, "VP3", "Decagon VP3", {0x00, 0xA5, 0x00, 0xD5},
     {{Q::TempAir, 21.3}, {Q::HumAir, 65.18282957015634}, {Q::VaporPress, 1.65}}, {}, {2, 3, 5}},
    {"SolarQ3XX", 35, IsA<SolarQ3XX>, "Solar", "Davis Solar Radiation", {0x03, 0xA9},
     {{Q::SolRad, 411.04603978855476}}, {}, {1, 3}},
    {"SolarQ3XXIntRef", 40, IsA<SolarQ3XXIntRef>, "Solar", "Davis Solar Radiation", {0x04, 0x74},
     {{Q::SolRad, 437.5863657300783}}, {}, {1, 3}},
    {"Counter", 108, IsA<Counter>, "Counter", "Dummy Counter", {0x12, 0x34}, {{Q::Counter, 4660.0}},
     {3, 16}, {0, 1}},
    {"Telaire1050", 111, IsA<Telaire1050>, "Tel1050", "Telaire 1050", {0x02, 0xA8},
     {{Q::CO2Air, 415.14041514041514}}, {}, {1, 3}},
    {"MS5540", 112, IsA<MS5540>, "MS5540", "MS5540", {0x00, 0xD5, 0x27, 0x94},
     {{Q::TempAir, 21.3}, {Q::AtmPres, 1013.2}}, {}, {2, 3, 5}},
    {"MicsOz47", 113, IsA<MicsOz47>, "MicsOz47", "Mics Ozone 47", {0x02, 0x65, 0xAB, 0xCD},
     {{Q::TempAir, 21.299999999999997}, {Q::OzAir, 43981.0}}, {}, {2, 3, 5}},
    {"Msg3003", 114, IsA<Msg3003>, "Msg3003", "Msg3003", {0x12, 0xF4}, {{Q::OzAir, 39.99175597691672}}, {}, {1, 3}},
    // Distance count 0x17 << 6 + 0xD3 >> 2 = 1524; quality (3 << 8) + 0xA2 = 930.
    {"SR50A", 123, IsA<SR50A>, "SR50A", "Campbell SR50A", {0x17, 0xD3, 0xA2},
     {{Q::Distance, 152.4}, {Q::Quality, 930.0}}, {}, {2, 4}},
    {"Q1xxHealth", 137, IsA<Q1xxHealth>, "Q1 Health", "Q1 Health", {0x82, 0x60, 0x01, 0x02, 0x03},
     {{Q::Voltage, 3.7006802721088436}}, {}, {2, 4, 6}},
    {"CTD", 159, IsA<CTD>, "CTD", "Decagon CTD", {0x04, 0xE2, 0x80, 0x7C, 0x81, 0xE0},
     {{Q::Depth, 1250.0}, {Q::TempWat, -12.4}, {Q::CondWat, -480.0}}, {7, 16}, {2, 5}},
};

// Empty fixture that only binds SensorClassCase as the parameter type.
class SensorClassTest : public ::testing::TestWithParam<SensorClassCase>
{
};

TEST_P(SensorClassTest, AnswersItsCatalogueConstants)
{
    const SensorClassCase& c = GetParam();
    const auto sensor = Create(c.sid, c.data);
    ASSERT_NE(sensor, nullptr);
    EXPECT_TRUE(c.isClass(*sensor));
    EXPECT_EQ(sensor->GetSid(), c.sid);
    EXPECT_STREQ(sensor->GetShortName(), c.shortName);
    EXPECT_STREQ(sensor->GetLongName(), c.longName);
    // The number of values a class declares must equal the number it produces from a full measure.
    EXPECT_EQ(sensor->GetValueCount(), c.values.size());
}

TEST_P(SensorClassTest, ConvertsItsData)
{
    const SensorClassCase& c = GetParam();
    const auto sensor = Create(c.sid, c.data);
    ASSERT_NE(sensor, nullptr);
    ASSERT_TRUE(sensor->mValid);
    ExpectMeasure(*sensor);
    ASSERT_EQ(sensor->mValues.size(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "value " << i);
        // The Quantity enum is cast to int for comparison with the stored quantity.
        EXPECT_EQ(sensor->mValues[i].mQuantity, static_cast<int>(c.values[i].quantity));
        // Compares bit for bit, so a formula evaluated in a different order fails here.
        EXPECT_TRUE(SameDouble(c.values[i].value, sensor->mValues[i].mValue));
        EXPECT_EQ(sensor->mValues[i].mTimestamp, kTime);
    }
}

TEST_P(SensorClassTest, IsValidForEveryAcceptedLength)
{
    const SensorClassCase& c = GetParam();
    for (std::size_t length : c.accepted) {
        SCOPED_TRACE(testing::Message() << "length " << length);
        // Exactly `length` bytes on the heap, so reading further trips the sanitizer.
        Bytes data = c.data;
        // Shorter lengths truncate the data and longer ones pad it with 0xEE; this changes the
        // values, so only their count and quantities are checked.
        data.resize(length, 0xEE);
        const auto sensor = Create(c.sid, data);
        ASSERT_NE(sensor, nullptr);
        EXPECT_TRUE(sensor->mValid);
        // Each accepted length must still yield every value.
        ASSERT_EQ(sensor->mValues.size(), c.values.size());
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(sensor->mValues[i].mQuantity, static_cast<int>(c.values[i].quantity));
    }
}

TEST_P(SensorClassTest, IsInvalidWithoutValuesForRejectedLengths)
{
    const SensorClassCase& c = GetParam();
    for (std::size_t length : c.rejected) {
        SCOPED_TRACE(testing::Message() << "length " << length);
        // No bytes at all behind the pointer: a rejected measure's data must not be read.
        const auto sensor = std::unique_ptr<Sensor>(CreateSensor(kStation, c.sid, kIndex, kTime, nullptr, length));
        ASSERT_NE(sensor, nullptr);
        EXPECT_FALSE(sensor->mValid);
        EXPECT_TRUE(sensor->mValues.empty());
        // Even an invalid sensor keeps its SID and names, so the decoder's corruption message can
        // name it.
        EXPECT_EQ(sensor->GetSid(), c.sid);
        EXPECT_STREQ(sensor->GetLongName(), c.longName);
        ExpectMeasure(*sensor);
    }
}

// Each instance takes its row's name instead of a numeric index.
INSTANTIATE_TEST_SUITE_P(Catalogue, SensorClassTest, ::testing::ValuesIn(kClasses),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks kClasses and the catalogue side by side, so adding a class means adding its row in the
// catalogue's own position.
TEST(SensorCatalogueTest, HasExactlyTheThirtyClassesOfTheTable)
{
    std::vector<unsigned> expected;
    for (const SensorClassCase& c : kClasses)
        expected.push_back(c.sid);
    std::vector<unsigned> actual;
    for (const SensorType& type : GetSensorCatalogue())
        actual.push_back(type.sid);
    // Guards the table itself: a dropped row would otherwise pass if the catalogue lost the same
    // class.
    EXPECT_EQ(expected.size(), 30u);
    EXPECT_EQ(actual, expected);
}

// Values at the edges of the conversions, where a slip in order, sign or
// range shows.
struct EdgeCase
{
    // Only the values are checked here; the quantities are covered by kClasses.
    const char* name;
    unsigned sid;
    Bytes data;
    std::vector<double> values;
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const EdgeCase& c, std::ostream* os)
{
    *os << c.name;
}

// SameDouble makes the NaN and negative-zero rows meaningful. For the CTD rows, a set sign bit on
// a zero magnitude must give -0.0, not 0.0. Any NaN matches the NaN expected in
// AnemoMeanFieldAbove4095.
const EdgeCase kEdges[] = {
    // T = 6400 / 100 - 39.6 = 24.4; S = 0: RH = -4 + 0.01 * (24.4 - 25) = -4.006.
    {"Sht75ZeroHumidityCount", 2, {0x64, 0x00, 0x00, 0x00}, {24.4, -4.006}},
    // The humidity count takes two bits of d1, all of d2 and two of d3: 4095.
    {"Sht75HumidityBitsSpanBytes", 2, {0x00, 0x03, 0xFF, 0xC0}, {-39.6, 93.08527}},
    {"Ms5540At1000IsPositive", 112, {0x03, 0xE8, 0x27, 0x94}, {100.0, 1013.2}},
    // 1001 - 65536 = -64535.
    {"Ms5540At1001IsNegative", 112, {0x03, 0xE9, 0x00, 0x00}, {-6453.5, 0.0}},
    {"Ms5540AtFFF6IsMinusOne", 112, {0xFF, 0xF6, 0x00, 0x00}, {-1.0, 0.0}},
    {"Msg3003ZeroDividesNothing", 114, {0x00, 0x00}, {0.0}},
    // D 2048, A 256 (mean 4 m/s), Pfast 100 (10.24 m/s), Pslow 0 / 2047: no slowest turn.
    {"AnemoMinMaxSlowPeriod0", 30, {0x40, 0x00, 0x40, 0x03, 0x20, 0x00}, {14.4, 0.0, 36.864000000000004, 89.98600702716443}},
    {"AnemoMinMaxSlowPeriod2047", 30, {0x40, 0x00, 0x40, 0x03, 0x27, 0xFF}, {14.4, 0.0, 36.864000000000004, 89.98600702716443}},
    // Pfast 0 / 2047: the maximum is the mean; Pslow 900 (1.1378 m/s).
    {"AnemoMinMaxFastPeriod0", 30, {0x40, 0x00, 0x40, 0x00, 0x03, 0x84}, {14.4, 4.096, 14.4, 89.98600702716443}},
    {"AnemoMinMaxFastPeriod2047", 30, {0x40, 0x00, 0x40, 0x3F, 0xFB, 0x84}, {14.4, 4.096, 14.4, 89.98600702716443}},
    // Mean 1 m/s, slowest 5.12 m/s: the minimum falls back to the mean. D 0.
    {"AnemoMinMaxMinAboveMean", 30, {0x00, 0x00, 0x10, 0x03, 0x20, 0xC8}, {3.6, 3.6, 36.864000000000004, 179.99999734089107}},
    // Mean 16 m/s, fastest 1.024 m/s: the maximum falls back to the mean. F 1, D 4095: 360 - 0.
    {"AnemoMinMaxMaxBelowMean", 30, {0xFF, 0xF9, 0x00, 0x1F, 0x45, 0xDC}, {57.6, 2.4576, 57.6, 360.0}},
    // acos(-1) * 360 / 6.2831854: the constant is a little above 2 pi.
    {"AnemoMeanJustUnder180", 10, {0x00, 0x00, 0x00, 0x64}, {179.99999734089107, 0.16763541666666665}},
    {"AnemoMeanJustOver180", 10, {0x80, 0x00, 0x00, 0x64}, {180.00000265910893, 0.16763541666666665}},
    // 4096 * 2 / 4095 - 1 > 1: the arc cosine has no value.
    {"AnemoMeanFieldAbove4095", 10, {0x10, 0x00, 0x00, 0x64}, {std::nan(""), 0.16763541666666665}},
    {"Anemo4095IsExactly360", 3, {0x00, 0x00, 0x0F, 0xFF, 0x00}, {0.0, 360.0}},
    {"TnxFifthByteIgnored", 6, {0x12, 0x02, 0x12, 0x5B, 0xFF}, {14.975000000000023, 20.537500000000023}},
    {"RainCumulFirstTwoBytesOnly", 31, {0x00, 0x0A, 0xFF, 0xFF}, {2.54}},
    {"Te5At900And700", 9, {0x03, 0x84, 0x00, 0x00, 0x02, 0xBC}, {50.0, 0.0, 7.0}},
    {"Te5At901And701CountFiveTimes", 9, {0x03, 0x85, 0x00, 0x00, 0x02, 0xBD}, {50.5, 0.0, 7.05}},
    {"Hs10Zero", 19, {0x00, 0x00}, {-1.92}},
    {"Tm5P20", 16, {0x01, 0x90, 0x03, 0xE8}, {0.0, 34.53999999999999}},
    {"Q3xxBatteryFourBytesHasNoStorage", 25, {0x1E, 0xDB, 0x04, 0xED}, {12.600319035802906, 34.992784992785, 4294967295.0}},
    {"Q3xxBatteryAllOnesHasNoStorage", 25, {0x1E, 0xDB, 0x04, 0xED, 0xFF, 0xFF, 0xFF, 0xFF}, {12.600319035802906, 34.992784992785, 4294967295.0}},
    {"Q3xxBatteryOneKilobyte", 25, {0, 0, 0, 0, 0x00, 0x00, 0x04, 0x00}, {0.0, 0.0, 1.0}},
    {"Q5xx20HealthAllOnesIsNotSpecial", 1, {0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}, {0.0, 0.242, 4194303.9990234375}},
    {"CtdSignBitsSet", 159, {0x80, 0x0A, 0x80, 0x7B, 0x80, 0x01}, {-10.0, -12.3, -1.0}},
    {"CtdSignBitsClear", 159, {0x00, 0x0A, 0x00, 0x7B, 0x00, 0x01}, {10.0, 12.3, 1.0}},
    {"CtdNegativeZero", 159, {0x80, 0x00, 0x80, 0x00, 0x80, 0x00}, {-0.0, -0.0, -0.0}},
    {"CtdBytesAfterSixthIgnored", 159, {0x00, 0x0A, 0x00, 0x7B, 0x00, 0x01, 0xFF, 0xFF}, {10.0, 12.3, 1.0}},
    {"CounterThirdByteIgnored", 108, {0x12, 0x34, 0xFF}, {4660.0}},
    // N = (0x01 << 4) + 0xFF = 271, not (0x01 << 4) + (0xFF >> 4).
    {"Q1xxHealthSecondByteAddedWhole", 137, {0x01, 0xFF, 0, 0, 0}, {0.4608843537414966}},
    {"Q5xx23HealthSecondByteAddedWhole", 12, {0x01, 0xFF, 0, 0, 0, 0, 0, 0, 0}, {0.9926739926739927, 0.0}},

    // Readings for which evaluating a formula in another order, or with a
    // constant folded (x * 0.01 for x / 100, 2.4 * 2.5 as 6.0), changes the double.
    {"Sht75OrderOfEvaluation", 2, {0x4F, 0x8D, 0x77, 0x00}, {11.309999999999995, 48.670300000000005}},
    {"Sht75OrderOfEvaluationOfTheCorrection", 2, {0x4E, 0x21, 0x80, 0xC0}, {10.399999999999999, 49.75408920000001}},
    {"Hs10RoundsXFirst", 19, {0x07, 0xDF}, {0.09775757095166115}},
    {"Hs10CubeLeftToRight", 19, {0x07, 0xD1}, {0.09347246672933895}},
    {"Tm5OrderOfEvaluation", 16, {0x02, 0x13, 0x04, 0x26}, {13.1, 36.028561928319995}},
    {"Vp3OrderOfEvaluation", 32, {0x00, 0x67, 0x00, 0xEA}, {23.4, 35.81063149118881, 1.03}},
    {"SolarOrderOfEvaluation", 4, {0x03, 0x31}, {358.40407097892137}},
    {"AnemoOrderOfEvaluation", 3, {0x00, 0x6C, 0x09, 0xFF, 0x00}, {1.8104625000000003, 224.96703296703296}},
    {"Q5xx20HealthOrderOfEvaluation", 1, {0xA0, 0x4C, 0xEB, 0, 0, 0, 0x00, 0x70, 0x00, 0x00},
     {3.7567765567765563, 12.597824175824176, 7168.0}},
    {"Msg3003OrderOfEvaluation", 114, {0x0F, 0xA1}, {95.29117720569859}},
};

// Empty fixture that only binds EdgeCase as the parameter type.
class SensorEdgeTest : public ::testing::TestWithParam<EdgeCase>
{
};

TEST_P(SensorEdgeTest, GivesTheExactValues)
{
    const EdgeCase& c = GetParam();
    const auto sensor = Create(c.sid, c.data);
    ASSERT_NE(sensor, nullptr);
    ASSERT_TRUE(sensor->mValid);
    // Checks the value count before indexing the values.
    ASSERT_EQ(sensor->mValues.size(), c.values.size());
    for (std::size_t i = 0; i < c.values.size(); ++i)
        EXPECT_TRUE(SameDouble(c.values[i], sensor->mValues[i].mValue)) << "value " << i;
}

// Each instance takes its row's name instead of a numeric index.
INSTANTIATE_TEST_SUITE_P(Conversions, SensorEdgeTest, ::testing::ValuesIn(kEdges),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
