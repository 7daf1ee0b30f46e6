// Reports of corrupted measures: nine, one notice, then silence, per SID, for
// the life of the process. The counters are never reset, so every test here
// corrupts SIDs that no other test of this program corrupts.

#include "Common/src/lib/LogCapture.h"
#include "decode/DataPacketDecoder.h"
#include "tests/decode/RecordBytes.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace recordbytes;

constexpr uint32_t T1 = 1700000000;

// Decodes a record carrying `measure` and a Counter; the Counter must survive.
void DecodeWithCorrupted(uint16_t station, const Bytes& measure)
{
    const Bytes buffer = Record(station, FirstChunk(T1, Cat({measure, CounterMeasure(7)})));
    Sensor* head = DecodeDataPacket(buffer.data(), buffer.size());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetSid(), 108u);
    EXPECT_EQ(head->mNext, nullptr);
    FreeSensorList(head);
}

std::string Corrupted(const std::string& longName)
{
    return "Corrupted measure found (" + longName + ")";
}

std::string Silencing(const std::string& longName)
{
    return "Too many corrupted measures for " + longName + ", disabling warnings...";
}

// SR50A (SID 123) wants 3 bytes; the short two-byte-SID form brings 2.
const Bytes kCorruptedSr50a = {0x6C, 0x7B, 0x01, 0x02};
// Msg3003 (SID 114) wants 2 bytes; this extended header brings 3.
const Bytes kCorruptedMsg3003 = {0xEC, 0x72, 0x02, 0x01, 0x02, 0x03};

TEST(CorruptionCounterTest, NineReportsThenOneNoticeThenSilence)
{
    LogCapture log;
    // Ten stations, each its own connection: the count is the process's.
    for (uint16_t station = 1; station <= 10; ++station)
        DecodeWithCorrupted(station, kCorruptedSr50a);
    EXPECT_EQ(log.Count('e', Corrupted("Campbell SR50A")), 9u);
    EXPECT_EQ(log.Count('e', Silencing("Campbell SR50A")), 1u);
    EXPECT_EQ(log.GetEntries().size(), 10u);
    EXPECT_EQ(log.GetEntries().back().text, Silencing("Campbell SR50A"));

    log.Clear();
    for (uint16_t station = 11; station <= 30; ++station)
        DecodeWithCorrupted(station, kCorruptedSr50a);
    EXPECT_TRUE(log.GetEntries().empty());

    // Another SID is still reported.
    DecodeWithCorrupted(1, kCorruptedMsg3003);
    ASSERT_EQ(log.GetEntries().size(), 1u);
    EXPECT_EQ(log.GetEntries()[0].text, Corrupted("Msg3003"));
    EXPECT_EQ(log.GetEntries()[0].level, 'e');
}

TEST(CorruptionCounterTest, TypesSharingALongNameAreCountedApart)
{
    // RainCumul (SID 31) and Rain (SID 5) are both "Davis Rain Meter".
    const Bytes corruptedRainCumul = {0x1F, 0x00, 0x0A};
    const Bytes corruptedRain = {0x85, 0x02, 0x00, 0x0A, 0x00};
    LogCapture log;
    for (int i = 0; i < 12; ++i)
        DecodeWithCorrupted(1, corruptedRainCumul);
    EXPECT_EQ(log.Count('e', Corrupted("Davis Rain Meter")), 9u);
    EXPECT_EQ(log.Count('e', Silencing("Davis Rain Meter")), 1u);

    log.Clear();
    DecodeWithCorrupted(1, corruptedRain);
    EXPECT_EQ(log.Count('e', Corrupted("Davis Rain Meter")), 1u);
}

TEST(CorruptionCounterTest, CountsFromManyThreadsAddUp)
{
    // Telaire 1050 (SID 111) wants 2 bytes; this extended header brings 1.
    const Bytes corruptedTelaire = {0xEC, 0x6F, 0x00, 0x01};
    constexpr int kThreads = 4;
    constexpr int kEach = 6;
    LogCapture log;
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kEach; ++i)
                DecodeWithCorrupted(static_cast<uint16_t>(t), corruptedTelaire);
        });
    go = true;
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(log.Count('e', Corrupted("Telaire 1050")), 9u);
    EXPECT_EQ(log.Count('e', Silencing("Telaire 1050")), 1u);
    EXPECT_EQ(log.GetEntries().size(), 10u);
}

} // namespace
