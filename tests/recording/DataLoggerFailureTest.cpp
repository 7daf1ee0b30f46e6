#include "recording/DataLoggerFixture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

constexpr int kVWC = 23;
const std::string kPath12 = "./data/station_12.txt";
// One line of the measures below; 80 characters and CR LF.
const std::string kLine = "13/05/14 16:53:20 UTC ; 1400000000 ; 10HS         ;  0 ; VWC          ;    0.123";

Sensor* ExampleMeasures(int count)
{
    std::vector<Sensor*> measures;
    for (int i = 0; i < count; ++i)
        measures.push_back(new FakeSensor(12, 0, "10HS", 1400000000, {{kVWC, 0.123}}));
    return Chain(measures);
}

std::string ExampleLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += kLine + "\r\n";
    return text;
}

// A directory where the station file should be: no user, root included, can
// open it for writing.
void BlockStationFile(const std::string& path)
{
    std::filesystem::create_directory(path);
}

TEST_F(DataLoggerTest, UnwritableFileIsReportedOnceAndWrittenWhenTheCauseIsGone)
{
    BlockStationFile(kPath12);
    Start();
    DataLogger::Log(ExampleMeasures(2));
    WaitUntilTaken();
    mClock.Set(kStartClock + 3);

    const std::string failure = "Cannot write station file ./data/station_12.txt (Is a directory): "
                                "its 2 waiting lines are kept for another try";
    ASSERT_TRUE(mCapture.WaitFor('e', failure, 3000));
    Pause(1200); // more idle tries fail meanwhile
    EXPECT_EQ(mCapture.Count('e', failure), 1u) << "reported more than once";

    std::filesystem::remove(kPath12);
    EXPECT_TRUE(mCapture.WaitFor('i', "Station file ./data/station_12.txt is written again", 3000));
    EXPECT_EQ(ReadWholeFile(kPath12), ExampleLines(2));
    Stop();
    EXPECT_EQ(ReadWholeFile(kPath12), ExampleLines(2)) << "kept lines were written twice";
}

TEST_F(DataLoggerTest, LinesStillUnwritableAtStopAreReportedLost)
{
    BlockStationFile(kPath12);
    Start();
    DataLogger::Log(ExampleMeasures(3));
    DataLogger::Log(Chain({new FakeSensor(13, 0, "10HS", 1400000000, {{kVWC, 0.123}})}));
    Stop();
    EXPECT_EQ(mCapture.Count('e', "Cannot write station file ./data/station_12.txt (Is a directory): 3 lines lost"), 1u);
    EXPECT_EQ(mCapture.GetEntries().size(), 1u) << "only the loss is reported";
    EXPECT_EQ(ReadWholeFile("./data/station_13.txt"), ExampleLines(1)) << "another station is not held up";
}

// Lowers the largest file this process may write while it lives; writes past
// it fail with EFBIG (the signal that would come with it is ignored).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        mPreviousHandler = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &mPrevious);
        rlimit lowered = mPrevious;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { Lift(); }
    void Lift()
    {
        setrlimit(RLIMIT_FSIZE, &mPrevious);
        std::signal(SIGXFSZ, mPreviousHandler);
    }

private:
    rlimit mPrevious{};
    void (*mPreviousHandler)(int) = nullptr;
};

TEST_F(DataLoggerTest, PartlyWrittenFlushGoesOnWhereItStopped)
{
    Start();
    DataLogger::Log(ExampleMeasures(3));
    WaitUntilTaken();
    FileSizeLimit limit(100); // room for one line and 18 bytes of the next
    mClock.Set(kStartClock + 3);
    ASSERT_TRUE(mCapture.WaitFor('e',
                                 "Cannot write station file ./data/station_12.txt (File too large): "
                                 "its 2 waiting lines are kept for another try",
                                 3000));
    EXPECT_EQ(ReadWholeFile(kPath12), ExampleLines(3).substr(0, 100));

    limit.Lift();
    EXPECT_TRUE(mCapture.WaitFor('i', "Station file ./data/station_12.txt is written again", 3000));
    Stop();
    EXPECT_EQ(ReadWholeFile(kPath12), ExampleLines(3)) << "bytes lost or written twice";
}

TEST_F(DataLoggerTest, KeptLinesAreBoundedByDroppingTheOldest)
{
    const std::string path = "./data/station_9.txt";
    BlockStationFile(path);
    Start();
    // 250001 four-value measures: 1000004 lines, 4 past the bound of 1000000.
    // Measure m carries the value m.
    constexpr int kMeasures = 250001;
    for (int first = 0; first < kMeasures; first += 1000)
        DataLogger::Log(Batch(9, std::min(1000, kMeasures - first), 4, first));
    ASSERT_TRUE(mCapture.WaitFor(
        'e', "Cannot write station file ./data/station_9.txt: its 100004 oldest waiting lines are dropped", 60000));

    std::filesystem::remove(path);
    Stop();
    const std::vector<std::string> lines = ReadCrLfLines(path);
    ASSERT_EQ(lines.size(), 900000u);
    // Lines 0 to 100003 are gone: measures 0 to 25000 and nothing of 25001.
    EXPECT_EQ(lines.front().substr(lines.front().rfind("; ") + 2), "25001.000");
    EXPECT_EQ(lines.back().substr(lines.back().rfind("; ") + 2), "250000.000");
    EXPECT_EQ(mCapture.GetEntries().size(), 2u) << "one failure, one drop";
}

struct RefusedCase
{
    const char* name;
    bool startFails;
};

void PrintTo(const RefusedCase& c, std::ostream* os)
{
    *os << c.name;
}

const RefusedCase kRefusedCases[] = {
    {"AfterStop", false},
    {"ThreadCouldNotStart", true},
};

class DataLoggerRefusedTest : public DataLoggerTest, public ::testing::WithParamInterface<RefusedCase>
{
};

// A session that outlived the server, or a writer whose thread never ran:
// the list is freed, false comes back at once, nothing blocks.
TEST_P(DataLoggerRefusedTest, LogFreesTheListAndReturnsFalse)
{
    if (GetParam().startFails)
        DataLogger::FailNextStartForTesting();
    Start();
    if (!GetParam().startFails)
        Stop();
    EXPECT_EQ(mCapture.Count('e', "Cannot start the station data writer: measurements will not be recorded"),
              GetParam().startFails ? 1u : 0u);

    const int before = FakeSensor::Deleted().load();
    for (int i = 0; i < 600; ++i) // more than the inbox holds
        ASSERT_FALSE(DataLogger::Log(ExampleMeasures(3)));
    EXPECT_FALSE(DataLogger::Log(nullptr));
    EXPECT_EQ(FakeSensor::Deleted().load() - before, 1800);
    EXPECT_TRUE(std::filesystem::is_empty("data"));
}

INSTANTIATE_TEST_SUITE_P(Writers, DataLoggerRefusedTest, ::testing::ValuesIn(kRefusedCases),
                         [](const ::testing::TestParamInfo<RefusedCase>& info) { return info.param.name; });

TEST_F(DataLoggerTest, LogBeforeStartFreesTheList)
{
    const int before = FakeSensor::Deleted().load();
    EXPECT_FALSE(DataLogger::Log(ExampleMeasures(2)));
    EXPECT_EQ(FakeSensor::Deleted().load() - before, 2);
}

} // namespace
