/*
 * Tests the Logger's writer. Messages from LogMessage, LogError, LogDebug and Logger::Post pass
 * through an inbox to a writer that hands each record to the registered sinks and appends it to
 * ./log/log.txt as a UTC-stamped, CR LF-ended line. The fixture pins the clock and sets the zone
 * two hours ahead, so a local stamp would show. CapturingSink's Hold and Release stop the writer
 * at a known record, which is how the tests reach a missing directory, a full inbox and Stop
 * draining waiting records. Per-thread order, stdout echo and UTF-8 conversion are checked too.
 */
#include "Common/src/lib/Log.h"
#include "Common/src/lib/LogCapture.h"
#include "Common/src/lib/Logger.h"
#include "recording/CapturingSink.h"
#include "recording/PinnedClock.h"
#include "recording/ScratchDirectory.h"
#include "recording/ZoneScope.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kLogFile = "./log/log.txt";
// 2014-05-13 16:53:20 UTC, the instant of the documented example.
constexpr std::time_t kExampleTime = 1400000000;

// Runs in a scratch directory with ./log/, the clock pinned to the example's
// instant and the local zone two hours ahead of UTC (so that a file stamp made
// in local time would show).
class LoggerTest : public ScratchDirectory
{
protected:
    void SetUp() override
    {
        ScratchDirectory::SetUp();
        std::filesystem::create_directory("log");
    }

    // Stops the writer if the test left it running.
    void TearDown() override
    {
        // An ASSERT can leave a test before its own Stop; stopping here keeps the writer from
        // running into the next test.
        if (mRunning)
            Logger::Stop();
        ScratchDirectory::TearDown();
    }

    void Start()
    {
        Logger::Start();
        mRunning = true;
    }
    void Stop()
    {
        Logger::Stop();
        mRunning = false;
    }

    ZoneScope mZone{"<+02>-2"};
    PinnedClock mClock{kExampleTime};

private:
    bool mRunning = false;
};

struct FileLineCase
{
    const char* name;
    // The table's captureless lambdas convert to this plain function pointer.
    void (*post)();
    const char* expected; // whole content of the log file
};

void PrintTo(const FileLineCase& c, std::ostream* os)
{
    *os << c.name;
}

const FileLineCase kFileLineCases[] = {
    {"Information", [] { LogMessage("Station %u has disconnected", 12u); },
     "[13/05/14 16:53:20 UTC] Station 12 has disconnected\r\n"},
    {"Error", [] { LogError("Port %d cannot be opened: %s", 10000, "busy"); },
     "[13/05/14 16:53:20 UTC] Port 10000 cannot be opened: busy\r\n"},
    // The UTC stamp alone: 24 characters, then CR LF.
    {"EmptyMessage", [] { LogMessage("%s", ""); }, "[13/05/14 16:53:20 UTC] \r\n"},
    {"Separator", [] { Logger::PostSeparator(); }, "\r\n"},
    // The debug switch is off: nothing reaches the file.
    {"Debug", [] { LogDebug("Decoded %d measures", 3); }, ""},
};

class LoggerFileLineTest : public LoggerTest, public ::testing::WithParamInterface<FileLineCase>
{
};

TEST_P(LoggerFileLineTest, AppendsTheStampedLine)
{
    Start();
    GetParam().post();
    Stop();
    EXPECT_EQ(ReadWholeFile(kLogFile), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, LoggerFileLineTest, ::testing::ValuesIn(kFileLineCases),
                         [](const ::testing::TestParamInfo<FileLineCase>& info) { return info.param.name; });

TEST_F(LoggerTest, AppendsToWhatTheFileAlreadyHolds)
{
    {
        std::FILE* f = std::fopen(kLogFile, "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("earlier run\r\n", f);
        std::fclose(f);
    }
    Start();
    // The separator is a bare CR LF, written straight after the earlier run's line.
    Logger::PostSeparator();
    LogMessage("Server is now stoppped");
    Stop();
    EXPECT_EQ(ReadWholeFile(kLogFile), "earlier run\r\n\r\n[13/05/14 16:53:20 UTC] Server is now stoppped\r\n");
}

TEST_F(LoggerTest, SinksSeeEveryRecordInOrderWithItsLevelAndTime)
{
    CapturingSink sink;
    Start();
    LogMessage("Station %u authenticated", 7u);
    Logger::PostSeparator();
    // The first two records keep kExampleTime although the writer may handle them after this
    // change. So the expected times hold only if each record takes the clock when it is posted.
    mClock.Set(kExampleTime + 5);
    LogError("Bad CRC from station %u", 7u);
    Stop();

    const std::vector<CapturingSink::Shown> expected = {
        {'i', kExampleTime, "Station 7 authenticated"},
        {'n', kExampleTime, ""},
        {'e', kExampleTime + 5, "Bad CRC from station 7"},
    };
    EXPECT_EQ(sink.GetShown(), expected);
    EXPECT_EQ(ReadWholeFile(kLogFile), "[13/05/14 16:53:20 UTC] Station 7 authenticated\r\n"
                                  "\r\n"
                                  "[13/05/14 16:53:25 UTC] Bad CRC from station 7\r\n");
}

TEST_F(LoggerTest, DebugMessagesAreNeitherShownNorCaptured)
{
    EXPECT_FALSE(Logger::IsDebugEnabled());
    LogCapture capture;
    CapturingSink sink;
    Start();
    // With the debug switch off, LogDebug reaches neither LogCapture nor the sinks.
    LogDebug("Decoded %d measures", 3);
    Stop();
    EXPECT_TRUE(capture.GetEntries().empty());
    EXPECT_TRUE(sink.GetShown().empty());
}

TEST_F(LoggerTest, ManyThreadsAtOnceKeepEachThreadsOrder)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 300;
    CapturingSink sink;
    Start();
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t)
        posters.emplace_back([t] {
            for (int m = 0; m < kPerThread; ++m)
                LogMessage("thread %d message %d", t, m);
        });
    for (std::thread& poster : posters)
        poster.join();
    Stop();

    const std::vector<std::string> lines = ReadCrLfLines(kLogFile);
    const std::vector<CapturingSink::Shown> shown = sink.GetShown();
    // 8 × 300 = 2400 lines, so no message was lost or merged with another.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(kThreads * kPerThread));
    ASSERT_EQ(shown.size(), lines.size());
    // operator[] starts each thread's expected number at 0.
    std::map<int, int> next; // thread -> message expected next
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int t = -1;
        int m = -1;
        // sscanf returns 2 only for a line with this exact stamp and both numbers, so a line
        // mixing two messages fails here.
        ASSERT_EQ(std::sscanf(lines[i].c_str(), "[13/05/14 16:53:20 UTC] thread %d message %d", &t, &m), 2) << lines[i];
        EXPECT_EQ(m, next[t]++) << "thread " << t << " out of order at line " << i;
        // The screen sees the very same sequence as the file.
        EXPECT_EQ("[13/05/14 16:53:20 UTC] " + shown[i].text, lines[i]);
    }
}

TEST_F(LoggerTest, MissingLogDirectoryLosesTheLineButNotTheWriter)
{
    CapturingSink sink;
    // SetUp's log/ is still empty, so remove deletes it and the writer starts with no place for
    // its file.
    std::filesystem::remove("log");
    Start();
    LogMessage("lost");
    // A count of 1 only proves "lost" was shown, not that its write has been tried.
    ASSERT_TRUE(sink.WaitForCount(1));
    // The writer shows a record before it writes it: hold it at the next one,
    // by which time "lost" has met the missing directory.
    sink.Hold();
    LogMessage("written");
    ASSERT_TRUE(sink.WaitForCount(2));
    // The directory comes back only after "lost" has failed, so "written" and "also written" find
    // it.
    std::filesystem::create_directory("log");
    sink.Release();
    LogMessage("also written");
    Stop();
    EXPECT_EQ(ReadWholeFile(kLogFile), "[13/05/14 16:53:20 UTC] written\r\n"
                                  "[13/05/14 16:53:20 UTC] also written\r\n");
    // The sink gets all three records, including the one whose file line was lost.
    EXPECT_EQ(sink.GetShown().size(), 3u);
}

TEST_F(LoggerTest, WithoutWriterCallsTouchNothingButTheCapture)
{
    LogCapture capture;
    // With no writer running, Post and PostSeparator return false, while LogMessage and LogError
    // still reach LogCapture.
    EXPECT_FALSE(Logger::Post("before", 'i'));
    LogMessage("before start");
    Start();
    Stop();
    LogError("after stop");
    EXPECT_FALSE(Logger::PostSeparator());

    // No call creates the file, not even a Start and Stop with nothing posted between them.
    EXPECT_FALSE(std::filesystem::exists(kLogFile));
    EXPECT_EQ(capture.Count('i', "before start"), 1u);
    EXPECT_EQ(capture.Count('e', "after stop"), 1u);
}

TEST_F(LoggerTest, StopWritesTheRecordsStillWaitingInTheInbox)
{
    CapturingSink sink;
    // Holding before Start stops the writer on record 0 while records 1 to 39 wait in the inbox.
    sink.Hold();
    Start();
    LogMessage("message %d", 0);
    ASSERT_TRUE(sink.WaitForCount(1)); // the writer is now held with record 0
    for (int i = 1; i < 40; ++i)
        LogMessage("message %d", i);

    // Stop waits for the writer; let it go only once Stop has begun.
    std::thread releaser([&sink] {
        // The 200 ms give Stop time to start waiting; it can return only after the release.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sink.Release();
    });
    Stop();
    releaser.join();

    const std::vector<std::string> lines = ReadCrLfLines(kLogFile);
    ASSERT_EQ(lines.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(lines[i], "[13/05/14 16:53:20 UTC] message " + std::to_string(i));
}

TEST_F(LoggerTest, FullInboxBlocksThePosterUntilTheWriterTakesOne)
{
    CapturingSink sink;
    sink.Hold();
    Start();
    LogMessage("message %d", 0);
    ASSERT_TRUE(sink.WaitForCount(1));
    // Record 0 is already with the held writer, so 1..64 fill the inbox's 64 places exactly.
    for (int i = 1; i <= 64; ++i) // the inbox holds 64
        LogMessage("message %d", i);

    std::atomic<bool> posted{false};
    std::thread poster([&posted] {
        LogMessage("message %d", 65);
        posted = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // After 300 ms, message 65 must still be blocked inside LogMessage.
    EXPECT_FALSE(posted.load()) << "a post into a full inbox returned";
    sink.Release();
    poster.join();
    EXPECT_TRUE(posted.load());
    Stop();

    const std::vector<std::string> lines = ReadCrLfLines(kLogFile);
    // Messages 0 to 65 make 66 lines, so the blocked post was written after all.
    ASSERT_EQ(lines.size(), 66u);
    for (int i = 0; i < 66; ++i)
        EXPECT_EQ(lines[i], "[13/05/14 16:53:20 UTC] message " + std::to_string(i));
}

TEST_F(LoggerTest, EchoPrintsEveryLineAsTheFileHasIt)
{
    ::testing::internal::CaptureStdout();
    // Echo is switched on before Start and off again afterwards, so later tests print nothing.
    Logger::SetEchoToStdout(true);
    Start();
    Logger::PostSeparator();
    LogMessage("Server started on port %u", 10000u);
    LogError("Station %u: bad CRC", 3u);
    Stop();
    Logger::SetEchoToStdout(false);
    // The echo ends lines with "\n" instead of CR LF, and shows the separator as an empty line.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n"
                                                        "[13/05/14 16:53:20 UTC] Server started on port 10000\n"
                                                        "[13/05/14 16:53:20 UTC] Station 3: bad CRC\n");
}

struct EncodingCase
{
    const char* name;
    const char* message; // in the UTF-8 locale's encoding
    const char* written; // what the file line holds after the stamp
};

void PrintTo(const EncodingCase& c, std::ostream* os)
{
    *os << c.name;
}

const EncodingCase kEncodingCases[] = {
    {"Ascii", "Station 12 has disconnected", "Station 12 has disconnected"},
    {"Accented", "Temp\xC3\xA9rature \xC3\xA0 z\xC3\xA9ro", "Temp\xC3\xA9rature \xC3\xA0 z\xC3\xA9ro"},
    // Not text in the locale's encoding: logged as an empty message.
    {"NotConvertible", "bad \xFF\xFE bytes", ""},
};

class LoggerEncodingTest : public LoggerTest, public ::testing::WithParamInterface<EncodingCase>
{
protected:
    void SetUp() override
    {
        LoggerTest::SetUp();
        // Messages are converted by LC_CTYPE, so the UTF-8 locale is set here; if it is missing,
        // the test fails before its body runs.
        ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    }
    void TearDown() override
    {
        LoggerTest::TearDown();
        // The locale is restored only after the logger has stopped, so later tests run in "C".
        std::setlocale(LC_CTYPE, "C");
    }
};

TEST_P(LoggerEncodingTest, FileReceivesUtf8)
{
    Start();
    LogMessage("%s", GetParam().message);
    Stop();
    // Convertible text reaches the file byte for byte. In the NotConvertible case the whole
    // message is dropped, leaving only the stamp and its space.
    EXPECT_EQ(ReadWholeFile(kLogFile), std::string("[13/05/14 16:53:20 UTC] ") + GetParam().written + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(Texts, LoggerEncodingTest, ::testing::ValuesIn(kEncodingCases),
                         [](const ::testing::TestParamInfo<EncodingCase>& info) { return info.param.name; });

} // namespace
