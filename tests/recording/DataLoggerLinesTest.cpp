/*
 * Checks the per-station files that DataLogger writes: each test starts the fixture's writer, logs
 * one measure or a chain of them, stops it, and then compares the bytes of ./data/station_N.txt.
 * Each value gets one line holding the UTC stamp, the raw timestamp right-aligned in 10 columns,
 * the short name padded to 12, the index in 2, the quantity name padded to 12 and the value with
 * three decimals in 8 columns, ended by CR LF.
 */
#include "recording/DataLoggerFixture.h"

#include <gtest/gtest.h>

namespace {

// Quantity codes used below.
constexpr int kTempGnd = 1;
// Only these codes have names in the expected lines; code 99 in the UnknownQuantity case has none
// and is printed as Unknown.
constexpr int kRainLvl = 11;
constexpr int kWindAvgSpeed = 8;
constexpr int kMoisGnd = 12;
constexpr int kCondGnd = 14;
constexpr int kVWC = 23;
constexpr int kVoltage = 24;

// One parameter set: the measure handed to Log and the lines its station's file must hold
// afterwards, in order.
struct LineCase
{
    const char* name;
    unsigned station;
    unsigned index;
    const char* shortName;
    uint32_t timestamp;
    std::vector<FakeSensor::Value> values;
    std::vector<std::string> lines; // expected, without CR LF
};

// Lets gtest name a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const LineCase& c, std::ostream* os)
{
    *os << c.name;
}

// Expected lines written by hand and checked with Python's "%"-formatting.
const LineCase kLineCases[] = {
    {"Example", 12, 0, "10HS", 1400000000, {{kVWC, 0.123}},
     {"13/05/14 16:53:20 UTC ; 1400000000 ; 10HS         ;  0 ; VWC          ;    0.123"}},
    {"OneLinePerValueInValueOrder", 12, 3, "5TE", 1500000000, {{kTempGnd, 21.5}, {kMoisGnd, 0.312}, {kCondGnd, 1.25}},
     {"14/07/17 02:40:00 UTC ; 1500000000 ; 5TE          ;  3 ; TempGnd      ;   21.500",
      "14/07/17 02:40:00 UTC ; 1500000000 ; 5TE          ;  3 ; MoisGnd      ;    0.312",
      "14/07/17 02:40:00 UTC ; 1500000000 ; 5TE          ;  3 ; CondGnd      ;    1.250"}},
    {"Epoch", 12, 0, "Rain", 0, {{kRainLvl, 0.2}},
     {"01/01/70 00:00:00 UTC ;          0 ; Rain         ;  0 ; RainLvl      ;    0.200"}},
    {"LargestTimestampAndIndex", 12, 15, "Q3 Health", 4294967295u, {{kVoltage, -12.3456}},
     {"07/02/06 06:28:15 UTC ; 4294967295 ; Q3 Health    ; 15 ; Voltage      ;  -12.346"}},
    {"LongNameAndWideValueWidenTheirColumns", 12, 1, "LongSensorName42", 1400000000, {{kWindAvgSpeed, 123456.789}},
     {"13/05/14 16:53:20 UTC ; 1400000000 ; LongSensorName42 ;  1 ; WindAvgSpeed ; 123456.789"}},
    {"UnknownQuantity", 12, 0, "Odd", 1400000000, {{99, 2.5}},
     {"13/05/14 16:53:20 UTC ; 1400000000 ; Odd          ;  0 ; Unknown      ;    2.500"}},
    {"StationZero", 0, 0, "10HS", 1400000000, {{kVWC, 0.5}},
     {"13/05/14 16:53:20 UTC ; 1400000000 ; 10HS         ;  0 ; VWC          ;    0.500"}},
};

class DataLoggerLineTest : public DataLoggerTest, public ::testing::WithParamInterface<LineCase>
{
};

TEST_P(DataLoggerLineTest, WritesOneLinePerValue)
{
    const LineCase& c = GetParam();
    Start();
    // Values are padded to 8 columns: 0.123 becomes "   0.123" and -12.3456 rounds to " -12.346".
    // A 10-character value such as 123456.789, or a 16-character name, is printed whole and pushes
    // the later columns right.
    EXPECT_TRUE(DataLogger::Log(Measure(c.station, c.index, c.shortName, c.timestamp, c.values)));
    Stop();

    // Every line in the file ends in CR LF, the last one included, so the expected text is built
    // the same way.
    std::string expected;
    for (const std::string& line : c.lines)
        expected += line + "\r\n";
    // The file name comes from the station number alone, so station 0 writes station_0.txt like
    // any other station.
    EXPECT_EQ(ReadWholeFile("./data/station_" + std::to_string(c.station) + ".txt"), expected);
}

// Each case's name becomes its test name, so names must stay unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Lines, DataLoggerLineTest, ::testing::ValuesIn(kLineCases),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST_F(DataLoggerTest, ListSpanningStationsSpreadsOverTheirFiles)
{
    Start();
    // Chain links the four measures through mNext. This one Log call spreads them over stations 1,
    // 2 and 0 in list order, and the separate call after it appends behind station 2's first line.
    DataLogger::Log(Chain({
        Measure(1, 0, "10HS", 1400000000, {{kVWC, 0.1}}),
        Measure(2, 0, "10HS", 1400000000, {{kVWC, 0.2}}),
        Measure(1, 0, "10HS", 1400000001, {{kVWC, 0.3}}),
        Measure(0, 0, "10HS", 1400000000, {{kVWC, 0.4}}),
    }));
    DataLogger::Log(Measure(2, 0, "10HS", 1400000002, {{kVWC, 0.5}}));
    Stop();

    EXPECT_EQ(ReadWholeFile("./data/station_1.txt"),
              "13/05/14 16:53:20 UTC ; 1400000000 ; 10HS         ;  0 ; VWC          ;    0.100\r\n"
              "13/05/14 16:53:21 UTC ; 1400000001 ; 10HS         ;  0 ; VWC          ;    0.300\r\n");
    EXPECT_EQ(ReadWholeFile("./data/station_2.txt"),
              "13/05/14 16:53:20 UTC ; 1400000000 ; 10HS         ;  0 ; VWC          ;    0.200\r\n"
              "13/05/14 16:53:22 UTC ; 1400000002 ; 10HS         ;  0 ; VWC          ;    0.500\r\n");
    EXPECT_EQ(ReadWholeFile("./data/station_0.txt"),
              "13/05/14 16:53:20 UTC ; 1400000000 ; 10HS         ;  0 ; VWC          ;    0.400\r\n");
}

TEST_F(DataLoggerTest, AppendsToAnExistingFile)
{
    {
        // Binary mode keeps "\r\n" unchanged in the line that must survive the logging.
        std::FILE* f = std::fopen("./data/station_4.txt", "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("earlier\r\n", f);
        std::fclose(f);
    }
    Start();
    DataLogger::Log(Measure(4, 0, "10HS", 1400000000, {{kVWC, 0.123}}));
    Stop();
    EXPECT_EQ(ReadWholeFile("./data/station_4.txt"),
              "earlier\r\n13/05/14 16:53:20 UTC ; 1400000000 ; 10HS         ;  0 ; VWC          ;    0.123\r\n");
}

TEST_F(DataLoggerTest, NullListIsAnEmptyListThatWritesNothing)
{
    Start();
    // A null list is taken as an empty list: Log still returns true, and no station file is
    // created.
    EXPECT_TRUE(DataLogger::Log(nullptr));
    Stop();
    EXPECT_TRUE(std::filesystem::is_empty("data"));
}

TEST_F(DataLoggerTest, WriterDeletesEveryMeasureOfAList)
{
    // The counter is static and shared by every FakeSensor in the run, so only the difference from
    // this value counts.
    const int before = FakeSensor::Deleted().load();
    Start();
    EXPECT_TRUE(DataLogger::Log(Batch(3, 25, 2)));
    Stop();
    // The checks expect every measure of the list to be deleted (25), and 25 × 2 = 50 lines in
    // station 3's file.
    EXPECT_EQ(FakeSensor::Deleted().load() - before, 25);
    EXPECT_EQ(ReadCrLfLines("./data/station_3.txt").size(), 50u);
}

} // namespace
