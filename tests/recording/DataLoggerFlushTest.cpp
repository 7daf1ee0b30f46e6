/*
 * Tests when DataLogger's writer moves buffered station lines to ./data/station_N.txt. One case is
 * the whole measure that brings a station's buffer to 5000 lines, another is the pinned clock
 * showing three seconds since the station's last arrival, and the last is Stop. Each line's last
 * column holds its measure's number in %8.3f form, so file order can be checked against list
 * order. WaitUntilTaken ensures the writer has taken the lists before the clock moves. HeldClock
 * stalls the writer inside a clock reading so that later lists pile up in the inbox before Stop.
 */
#include "recording/DataLoggerFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace {

// "%8.3f" of a whole number, spelt out by hand.
std::string ValueColumn(int number)
{
    // For example, 5 gives "5.000", padded to "   5.000"; 25001 gives "25001.000", which is
    // already longer than 8 and gets no padding.
    std::string text = std::to_string(number) + ".000";
    return std::string(text.size() < 8 ? 8 - text.size() : 0, ' ') + text;
}

struct MeasureRun
{
    int measures;
    int valuesEach;
};

struct BatchFlushCase
{
    const char* name;
    std::vector<MeasureRun> runs;     // one list for station 5, runs of measures in order
    std::size_t flushedEarly;  // lines in the file before Stop
    std::size_t total;         // lines in the file after Stop
};

void PrintTo(const BatchFlushCase& c, std::ostream* os)
{
    *os << c.name;
}

// The 5000-line test runs after each whole measure.
const BatchFlushCase kBatchFlushCases[] = {
    {"ExactlyFiveThousand", {{1250, 4}}, 5000, 5000},
    // 3 + 1249 * 4 = 4999 lines, then one more four-value measure: 5003.
    {"FourValueMeasuresOvershootTo5003", {{3, 1}, {1250, 4}, {1, 4}}, 5003, 5007},
    {"OneShortStaysBuffered", {{4999, 1}}, 0, 4999},
    // 5000 written, then 4999 more wait for the next batch or the stop.
    {"SecondBatchStartsFromEmpty", {{9999, 1}}, 5000, 9999},
};

class DataLoggerBatchFlushTest : public DataLoggerTest, public ::testing::WithParamInterface<BatchFlushCase>
{
};

TEST_P(DataLoggerBatchFlushTest, FlushesAtFiveThousandLines)
{
    const BatchFlushCase& c = GetParam();
    // Each Batch call makes a one-measure list; the lists are passed to Chain and logged as one
    // list, so the numbers run 0, 1, 2 and on across the runs.
    std::vector<Sensor*> measures;
    int number = 0;
    for (const MeasureRun& run : c.runs) {
        for (int m = 0; m < run.measures; ++m, ++number)
            measures.push_back(Batch(5, 1, run.valuesEach, number));
    }
    Start();
    DataLogger::Log(Chain(measures));

    const std::string path = "./data/station_5.txt";
    if (c.flushedEarly > 0) {
        EXPECT_EQ(WaitForLines(path, c.flushedEarly), c.flushedEarly);
    }
    Pause(1200); // the clock is pinned: nothing else may reach the file before Stop
    EXPECT_EQ(ReadCrLfLines(path).size(), c.flushedEarly);

    Stop();
    const std::vector<std::string> lines = ReadCrLfLines(path);
    ASSERT_EQ(lines.size(), c.total);
    // Every line carries its measure's number as value: list order is kept.
    std::size_t at = 0;
    int measure = 0;
    for (const MeasureRun& run : c.runs) {
        for (int m = 0; m < run.measures; ++m, ++measure) {
            for (int v = 0; v < run.valuesEach; ++v, ++at)
                ASSERT_EQ(lines[at].substr(lines[at].rfind("; ") + 2), ValueColumn(measure)) << "line " << at;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Batches, DataLoggerBatchFlushTest, ::testing::ValuesIn(kBatchFlushCases),
                         [](const ::testing::TestParamInfo<BatchFlushCase>& info) { return info.param.name; });

// Station 8 arrived at kStartClock; the file must stay absent at +2 and appear once the clock
// shows +3.
TEST_F(DataLoggerTest, QuietStationIsFlushedOnceTheClockIsThreeSecondsOn)
{
    const std::string path = "./data/station_8.txt";
    Start();
    DataLogger::Log(Batch(8, 2, 1));
    WaitUntilTaken();
    Pause(700);
    EXPECT_FALSE(std::filesystem::exists(path)) << "flushed with no time gone by";
    mClock.Set(kStartClock + 2);
    Pause(1100); // at least two empty waits have ended since
    EXPECT_FALSE(std::filesystem::exists(path)) << "flushed after 2 seconds";
    mClock.Set(kStartClock + 3);
    EXPECT_EQ(WaitForLines(path, 2, 1500), 2u);
}

TEST_F(DataLoggerTest, MeasureWithoutValuesWritesNothingButCountsAsArrival)
{
    const std::string path = "./data/station_7.txt";
    Start();
    DataLogger::Log(Batch(7, 1, 1));
    WaitUntilTaken();
    mClock.Set(kStartClock + 2);
    DataLogger::Log(Batch(7, 1, 0)); // arrival now kStartClock + 2
    WaitUntilTaken();
    // The last arrival was at +2, so +4 is only two seconds on and gives no flush; at +5 it is
    // three seconds on, and the line appears.
    mClock.Set(kStartClock + 4);
    Pause(1100);
    EXPECT_FALSE(std::filesystem::exists(path)) << "the empty measure did not refresh the arrival time";
    mClock.Set(kStartClock + 5);
    EXPECT_EQ(WaitForLines(path, 1, 1500), 1u);
    Stop();
    EXPECT_EQ(ReadCrLfLines(path).size(), 1u);
}

TEST_F(DataLoggerTest, ListsComingFasterThanTheWaitHoldBackTheIdleFlush)
{
    const std::string path = "./data/station_6.txt";
    Start();
    DataLogger::Log(Batch(6, 1, 1));
    WaitUntilTaken();
    // Ten seconds on, the station is due, yet no flush may happen while empty lists keep arriving
    // every 100 ms; once they stop, the line must appear within 1.5 s.
    mClock.Set(kStartClock + 10);
    for (int i = 0; i < 15; ++i) { // 1.5 s of empty lists, 100 ms apart
        DataLogger::Log(nullptr);
        Pause(100);
    }
    EXPECT_FALSE(std::filesystem::exists(path)) << "idle flush while lists kept coming";
    EXPECT_EQ(WaitForLines(path, 1, 1500), 1u);
}

TEST_F(DataLoggerTest, StopPutsEveryBufferedLineOnDisk)
{
    Start();
    // 1234 lines per station stays below 5000 and the clock never moves, so only Stop can write
    // them.
    for (unsigned station = 1; station <= 3; ++station)
        DataLogger::Log(Batch(station, 1234, 1));
    Stop();
    for (unsigned station = 1; station <= 3; ++station)
        EXPECT_EQ(ReadCrLfLines("./data/station_" + std::to_string(station) + ".txt").size(), 1234u);
}

// A clock that keeps the writer waiting inside its first reading until released.
class HeldClock
{
public:
    // Resets the static flags and installs Read as the wall clock, so no state from an earlier
    // instance carries over.
    HeldClock()
    {
        Entered() = false;
        Holding() = true;
        WallClock::Override(&Read);
    }
    ~HeldClock() { Let(); }

    static bool WaitUntilEntered()
    {
        std::unique_lock<std::mutex> lock(Mutex());
        return Changed().wait_for(lock, std::chrono::seconds(5), [] { return Entered(); });
    }
    static void Let()
    {
        std::lock_guard<std::mutex> lock(Mutex());
        Holding() = false;
        Changed().notify_all();
    }

private:
    // Blocks each caller while Holding is set, then returns 1000, the same as kStartClock.
    static std::time_t Read()
    {
        std::unique_lock<std::mutex> lock(Mutex());
        Entered() = true;
        Changed().notify_all();
        Changed().wait(lock, [] { return !Holding(); });
        return 1000;
    }
    static std::mutex& Mutex() { static std::mutex m; return m; }
    static std::condition_variable& Changed() { static std::condition_variable c; return c; }
    static bool& Entered() { static bool e = false; return e; }
    static bool& Holding() { static bool h = true; return h; }
};

TEST_F(DataLoggerTest, StopWritesTheListsStillWaitingInTheInbox)
{
    HeldClock held;
    Start();
    DataLogger::Log(Batch(5, 1, 1, 0));
    ASSERT_TRUE(HeldClock::WaitUntilEntered()); // the writer is inside list 0
    // The writer is stuck, so these 100 lists of 10 measures wait in the inbox, numbered 1 to 1000
    // after list 0's measure 0.
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(DataLogger::Log(Batch(5, 10, 1, 1 + 10 * i)));

    // Lets the clock go after 200 ms, while the main thread is inside Stop, so Stop has to write
    // the waiting lists as well.
    std::thread releaser([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        HeldClock::Let();
    });
    Stop();
    releaser.join();

    const std::vector<std::string> lines = ReadCrLfLines("./data/station_5.txt");
    // 1 + 100 * 10 = 1001 lines, and line n must carry value n, which shows the inbox was written
    // in order.
    ASSERT_EQ(lines.size(), 1001u);
    for (std::size_t n = 0; n < lines.size(); ++n)
        ASSERT_EQ(lines[n].substr(lines[n].rfind("; ") + 2), ValueColumn(static_cast<int>(n))) << "line " << n;
}

} // namespace
