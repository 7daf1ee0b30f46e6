// The station side of the data packets, checked against hand-made bytes, and
// its realistic readings run through the decoder.

#include "Common/src/lib/LogCapture.h"
#include "decode/DataPacketDecoder.h"
#include "tests/decode/DoubleMatch.h"
#include "tools/packets/RealisticBatch.h"
#include "tools/packets/RealisticSamples.h"
#include "tools/packets/RecordBuilder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// These four big-endian bytes open the first chunk in the expected record bytes below.
constexpr uint32_t T1 = 1700000000; // 0x6553F100

// A row for EncodeMeasure. An empty expected value means the form must refuse, and the output
// buffer must then be left as it was.
struct EncodeCase
{
    const char* name;
    unsigned sid;
    unsigned index;
    Bytes data;
    MeasureForm form;
    Bytes expected; // empty: the form cannot carry the measure
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const EncodeCase& c, std::ostream* os)
{
    *os << c.name;
}

// Sixteen data bytes, the most the extended forms accept; ExtendedRefuses17Bytes shows that one
// more byte is refused.
const Bytes k16 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

// The Shortest rows pick the smallest form that can carry the measure. SID 108 is refused by the
// one-byte short form, so it takes the two-byte-SID short form, 0x6C 0x6C. A nonzero index is
// refused by both short forms, so SID 5 with index 1 goes to the extended form, 0x85 0x11.
const EncodeCase kEncodeCases[] = {
    {"Short", 5, 0, {0x00, 0x0A}, MeasureForm::Short, {0x05, 0x00, 0x0A}},
    {"ShortTwoByteSidOfSid5", 5, 0, {0x00, 0x0A}, MeasureForm::ShortTwoByteSid, {0x6C, 0x05, 0x00, 0x0A}},
    {"ShortTwoByteSid5119", 5119, 0, {0x00, 0x0A}, MeasureForm::ShortTwoByteSid, {0x7F, 0xFF, 0x00, 0x0A}},
    {"Extended", 9, 3, {1, 2, 3, 4, 5, 6}, MeasureForm::Extended, {0x89, 0x35, 1, 2, 3, 4, 5, 6}},
    {"ExtendedTwoByteSid", 137, 2, {0xAA, 0xBB}, MeasureForm::ExtendedTwoByteSid, {0xEC, 0x89, 0x21, 0xAA, 0xBB}},
    {"ExtendedTwoByteSidLargest", 5119, 15, k16, MeasureForm::ExtendedTwoByteSid,
     {0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    {"ShortestForTwoBytes", 5, 0, {0x00, 0x0A}, MeasureForm::Shortest, {0x05, 0x00, 0x0A}},
    {"ShortestForSid108", 108, 0, {0x00, 0x11}, MeasureForm::Shortest, {0x6C, 0x6C, 0x00, 0x11}},
    {"ShortestWithAnIndex", 5, 1, {0x00, 0x0A}, MeasureForm::Shortest, {0x85, 0x11, 0x00, 0x0A}},
    {"ShortestForFiveBytesOfSid137", 137, 2, {1, 2, 3, 4, 5}, MeasureForm::Shortest, {0xEC, 0x89, 0x24, 1, 2, 3, 4, 5}},

    {"ShortRefusesThreeBytes", 5, 0, {1, 2, 3}, MeasureForm::Short, {}},
    {"ShortRefusesAnIndex", 5, 1, {1, 2}, MeasureForm::Short, {}},
    {"ShortRefusesSid108", 108, 0, {1, 2}, MeasureForm::Short, {}},
    {"ShortTwoByteSidRefusesSid5120", 5120, 0, {1, 2}, MeasureForm::ShortTwoByteSid, {}},
    {"ExtendedRefusesNoData", 9, 0, {}, MeasureForm::Extended, {}},
    {"ExtendedRefuses17Bytes", 9, 0, Bytes(17, 0), MeasureForm::Extended, {}},
    {"ExtendedRefusesIndex16", 9, 16, {1}, MeasureForm::Extended, {}},
    {"ExtendedRefusesSid108", 108, 0, {1}, MeasureForm::Extended, {}},
    {"ShortestRefusesSid5120", 5120, 0, {1, 2}, MeasureForm::Shortest, {}},
};

class EncodeMeasureTest : public ::testing::TestWithParam<EncodeCase>
{
};

TEST_P(EncodeMeasureTest, WritesTheHeaderForm)
{
    const EncodeCase& c = GetParam();
    // The leading 0x99 shows that EncodeMeasure appends after existing bytes. On a refusal,
    // nothing must follow it.
    Bytes out = {0x99};
    const bool written = EncodeMeasure(out, c.sid, c.index, c.data.data(), c.data.size(), c.form);
    EXPECT_EQ(written, !c.expected.empty());
    Bytes expected = {0x99};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_EQ(out, expected);
}

INSTANTIATE_TEST_SUITE_P(Forms, EncodeMeasureTest, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordBuilderTest, WritesRecordChunksAndMeasures)
{
    // The second argument appears as the record's unused byte, 0x77, in the expected bytes.
    RecordBuilder record(0x1234, 0x77);
    // Measures need an open chunk, so this one is refused and writes nothing.
    EXPECT_FALSE(record.AddMeasure(5, 0, {0x00, 0x0A})); // no chunk yet
    ASSERT_TRUE(record.StartChunk(T1));
    ASSERT_TRUE(record.AddMeasure(5, 0, {0x00, 0x0A}));
    ASSERT_TRUE(record.AddMeasure(9, 3, {1, 2, 3, 4, 5, 6}));
    // 255 s after the first chunk is the largest one-byte delta.
    ASSERT_TRUE(record.StartChunk(T1 + 255));
    // The same time again opens a third chunk with delta 0 and leaves the second chunk empty, with
    // N 0.
    ASSERT_TRUE(record.StartChunk(T1 + 255));
    ASSERT_TRUE(record.AddMeasure(108, 0, {0x00, 0x11}));
    const Bytes expected = {
        0x01, 0x77, 0x12, 0x34,                         // measures record, unused byte, station
        0x65, 0x53, 0xF1, 0x00, 11,                     // first chunk: timestamp, N
        0x05, 0x00, 0x0A, 0x89, 0x35, 1, 2, 3, 4, 5, 6, //   Rain, TE5
        255, 0,                                         // second chunk: delta, N
        0, 4, 0x6C, 0x6C, 0x00, 0x11,                   // third chunk: delta 0, Counter
    };
    // The first chunk's N of 11 counts the 3 bytes of Rain plus the 8 bytes of TE5.
    EXPECT_EQ(record.GetRecordBytes(), expected);
    Bytes body = {0x00};
    body.insert(body.end(), expected.begin(), expected.end());
    // The body is the record bytes behind a leading 0x00 packet-type byte.
    EXPECT_EQ(record.GetBody(), body);
    // Counts measures across all chunks.
    EXPECT_EQ(record.GetMeasureCount(), 3u);
}

TEST(RecordBuilderTest, RefusesTimesAChunkCannotCarry)
{
    RecordBuilder record(1);
    ASSERT_TRUE(record.StartChunk(T1));
    // A delta of 256 needs more than one byte, and a time earlier than the last chunk would need a
    // negative delta, so both are refused.
    EXPECT_FALSE(record.StartChunk(T1 + 256));
    EXPECT_FALSE(record.StartChunk(T1 - 1));
    // 4 record-header bytes plus 5 first-chunk bytes; the two refused chunks added nothing.
    EXPECT_EQ(record.GetRecordBytes().size(), 9u);
}

TEST(RecordBuilderTest, FillsTheBodyToItsLimitAndNoFurther)
{
    RecordBuilder record(1);
    ASSERT_TRUE(record.StartChunk(T1));
    // 254 - 1 (type) - 4 (record header) - 5 (chunk header) = 244 = 61 four-byte Counters.
    for (int i = 0; i < 61; ++i)
        ASSERT_TRUE(record.AddMeasure(108, 0, {0x00, 0x01})) << i;
    // 61 × 4 = 244 bytes exactly fills the room left.
    EXPECT_EQ(record.GetRoom(), 0u);
    EXPECT_FALSE(record.AddMeasure(5, 0, {0x00, 0x01}));
    // Even an empty chunk needs header bytes, so no chunk fits at zero room.
    EXPECT_FALSE(record.StartChunk(T1));
    // 1 + 4 + 5 + 244 = 254, so this also pins kMaxBodySize at 254.
    EXPECT_EQ(record.GetBody().size(), RecordBuilder::kMaxBodySize);

    record.Clear();
    // Clear drops every chunk but keeps the record header: kind 0x01, unused byte 0x00 and station
    // 0x0001.
    EXPECT_EQ(record.GetRecordBytes(), (Bytes{0x01, 0x00, 0x00, 0x01}));
    // After Clear, the builder has no chunk again, so StartChunk must come before any AddMeasure.
    EXPECT_FALSE(record.HasChunk());
}

TEST(StoredFrameTest, PrefixesTheSizeByte)
{
    Bytes stored;
    // The size byte counts itself, so 4 body bytes give 0x05.
    ASSERT_TRUE(AppendStoredFrame(stored, {0x00, 0x01, 0x02, 0x03}));
    ASSERT_TRUE(AppendStoredFrame(stored, Bytes(254, 0xAB)));
    // 255 body bytes would need a size byte of 256, and an empty frame is refused too. Neither
    // call appends anything, which the total size below confirms.
    EXPECT_FALSE(AppendStoredFrame(stored, Bytes(255, 0xAB)));
    EXPECT_FALSE(AppendStoredFrame(stored, {}));
    ASSERT_EQ(stored.size(), 5u + 255u);
    EXPECT_EQ((Bytes{stored.begin(), stored.begin() + 5}), (Bytes{0x05, 0x00, 0x01, 0x02, 0x03}));
    EXPECT_EQ(stored[5], 255);
}

TEST(RealisticSamplesTest, CoverEveryTypeOnce)
{
    // The thirty SIDs in the order RealisticSamples returns them, which is also the order of the
    // conversion test's catalogue table.
    const unsigned sids[] = {1,  2,  3,  4,  5,  6,  7,   8,   9,   10,  12,  16,  17,  19,  20,
                             21, 25, 30, 31, 32, 35, 40, 108, 111, 112, 113, 114, 123, 137, 159};
    std::vector<unsigned> actual;
    for (const SampleMeasure& sample : RealisticSamples())
        actual.push_back(sample.sid);
    EXPECT_EQ(actual, std::vector<unsigned>(std::begin(sids), std::end(sids)));
}

TEST(RealisticSamplesTest, DecodeToTheirValues)
{
    LogCapture log;
    for (const SampleMeasure& sample : RealisticSamples()) {
        SCOPED_TRACE(sample.description);
        // Each sample gets its own record at station 321, wrapped as one stored frame and then
        // decoded alone.
        RecordBuilder record(321);
        ASSERT_TRUE(record.StartChunk(T1));
        ASSERT_TRUE(record.AddMeasure(sample.sid, sample.index, sample.data));
        Bytes stored;
        ASSERT_TRUE(AppendStoredFrame(stored, record.GetBody()));

        Sensor* head = DecodeDataPacket(stored.data(), stored.size());
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->mNext, nullptr);
        EXPECT_EQ(head->GetSid(), sample.sid);
        EXPECT_EQ(head->mIndex, sample.index);
        EXPECT_EQ(head->mStationId, 321u);
        EXPECT_TRUE(head->mValid);
        EXPECT_EQ(head->mValues.size(), sample.values.size());
        // Bounded by both sizes, so a count mismatch already reported above cannot read out of
        // range.
        for (std::size_t i = 0; i < head->mValues.size() && i < sample.values.size(); ++i) {
            EXPECT_TRUE(SameDouble(sample.values[i], head->mValues[i].mValue)) << "value " << i;
            EXPECT_EQ(head->mValues[i].mTimestamp, T1);
        }
        FreeSensorList(head);
    }
    // No sample may be reported as corrupted or unknown.
    EXPECT_TRUE(log.GetEntries().empty());
}

TEST(RealisticBatchTest, FillsTheBudgetWithWholeSoundRecords)
{
    constexpr std::size_t kBudget = 99000;
    const RealisticBatch batch = BuildRealisticBatch(42, T1, kBudget);
    ASSERT_LE(batch.stored.size(), kBudget);
    // A stored frame is at most 255 bytes, so a batch made only of whole frames stops less than
    // 256 bytes short of the budget.
    EXPECT_GT(batch.stored.size(), kBudget - 256);

    // Stored frames back to back, each a data packet body of at most 254 bytes.
    std::size_t frames = 0;
    // Each frame's first byte is its size including itself, so adding it to the offset jumps to
    // the next frame.
    for (std::size_t offset = 0; offset < batch.stored.size(); offset += batch.stored[offset], ++frames) {
        ASSERT_GE(batch.stored[offset], 2);
        // The second byte is the 0x00 packet type of a data packet.
        EXPECT_EQ(batch.stored[offset + 1], 0x00);
    }
    EXPECT_EQ(frames, batch.recordCount);

    LogCapture log;
    Sensor* head = DecodeDataPacket(batch.stored.data(), batch.stored.size());
    std::size_t measures = 0;
    uint32_t lastTimestamp = 0;
    for (const Sensor* s = head; s; s = s->mNext, ++measures) {
        EXPECT_EQ(s->mStationId, 42u);
        // Timestamps must never go back across the whole batch.
        EXPECT_GE(s->mValues.front().mTimestamp, lastTimestamp);
        lastTimestamp = s->mValues.front().mTimestamp;
    }
    FreeSensorList(head);
    EXPECT_EQ(measures, batch.measureCount);
    // More than one measure per ten stored bytes on average.
    EXPECT_GT(measures, batch.stored.size() / 10);
    // Whole rounds of 60 s: every round's thirty types, then the next.
    EXPECT_EQ(lastTimestamp, T1 + 60 * ((measures - 1) / RealisticSamples().size()));
    EXPECT_TRUE(log.GetEntries().empty());
}

} // namespace
