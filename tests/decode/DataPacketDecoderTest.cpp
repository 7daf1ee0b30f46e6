// The decoder as a table: buffers in, measures and messages out.

#include "Common/src/lib/LogCapture.h"
#include "decode/DataPacketDecoder.h"
#include "tests/decode/DoubleMatch.h"
#include "tests/decode/RecordBytes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace recordbytes;

constexpr uint32_t T1 = 1700000000;
// TimestampAtTheBoundIsRejected decodes a record stamped exactly here and expects kTimestamp,
// while TimestampOneSecondLaterIsAccepted shows that kEarliest + 1 passes.
constexpr uint32_t kEarliest = 1230768000; // 2009-01-01 00:00:00 UTC, itself rejected

// These are the exact texts the decoder logs for broken packets; rows list them in errors once per
// occurrence, in the order they are logged.
const std::string kPacketLength = "Corrupted packet found (invalid packet length)";
const std::string kChunkLength = "Corrupted packet found (invalid data chunk length)";
const std::string kTimestamp = "Corrupted packet found (invalid timestamp)";
const std::string kDataChunk = "Corrupted packet found (invalid data chunk)";

// Expected shape of one decoded sensor: firstValue is compared bit for bit with mValues[0], and
// timestamp is compared with the timestamp of every value of the measure.
struct Measure
{
    unsigned station;
    unsigned sid;
    unsigned index;
    uint32_t timestamp;
    // Only the first value is checked here; the full value lists of each sensor class are checked
    // by the conversion tests.
    double firstValue;
};

// One row of the table: a whole input buffer, the sensors the decoder must return, and the log
// messages it must write.
struct DecoderCase
{
    // Also becomes the gtest test name through INSTANTIATE_TEST_SUITE_P, so it must be unique and
    // hold only letters, digits and underscores.
    const char* name;
    Bytes buffer;
    std::vector<Measure> measures;     // in list order
    std::vector<std::string> errors;   // LogError messages, in order
};

// Failures name the row rather than dumping its bytes.
void PrintTo(const DecoderCase& c, std::ostream* os)
{
    *os << c.name;
}

// Counter records A (before) and C (after) frame the record under test, so
// each row shows what a bad record costs its neighbours.
const Bytes kBefore = CounterRecord(1, T1, 100);
// Station 3 and a minute later than kBefore, so a measure taken from the wrong neighbour fails the
// comparison.
const Bytes kAfter = CounterRecord(3, T1 + 60, 300);
// A Counter record decodes to SID 108, index 0, and a first value equal to its n.
const Measure kBeforeMeasure = {1, 108, 0, T1, 100.0};
const Measure kAfterMeasure = {3, 108, 0, T1 + 60, 300.0};

// TE5 data of the conversion table: the first value is 56.0.
const Bytes kTe5Data = {0x03, 0x90, 0x04, 0xCE, 0x02, 0xC1};
// Q1 Health data: (0x82 << 4) + 0x60 = 2176 -> 3.7006802721088436 V.
const Bytes kQ1Data = {0x82, 0x60, 0x01, 0x02, 0x03};

// Example trace for DeltaWrappingPastZeroIsRejected: 0xFFFFFFF0 + 0x20 passes 2^32 and wraps to
// 0x10, so the whole record is rejected with kTimestamp, and the first chunk's Counter is lost
// with it. In SecondChunkDelta255, deltas add up, so the chunks are stamped T1 + 255 and then T1 +
// 256. In EmptyChunksStillMoveTime, 5 + 5 gives T1 + 10.
const DecoderCase kCases[] = {
    {"EmptyBuffer", {}, {}, {}},
    {"OneMeasure", CounterRecord(7, T1, 42), {{7, 108, 0, T1, 42.0}}, {}},

    // Header forms.
    {"ShortTwoByteSidEqualsShortForm",
     Record(7, FirstChunk(T1, {0x6C, 0x05, 0x00, 0x0A, 0x05, 0x00, 0x0A})),
     {{7, 5, 0, T1, 2.54}, {7, 5, 0, T1, 2.54}}, {}},
    {"ExtendedOneByteSid", Record(7, FirstChunk(T1, Cat({{0x89, 0x35}, kTe5Data}))),
     {{7, 9, 3, T1, 56.0}}, {}},
    {"ExtendedTwoByteSid", Record(7, FirstChunk(T1, Cat({{0xEC, 0x89, 0x24}, kQ1Data}))),
     {{7, 137, 2, T1, 3.7006802721088436}}, {}},
    // SID 137, index 2, two data bytes: too few for Q1 Health; the Counter
    // right after the two bytes shows where the measure ended.
    {"ExtendedTwoByteSidTwoDataBytes",
     Record(7, FirstChunk(T1, Cat({{0xEC, 0x89, 0x21, 0xAA, 0xBB}, CounterMeasure(5)}))),
     {{7, 108, 0, T1, 5.0}}, {"Corrupted measure found (Q1 Health)"}},

    // Chunks and time.
    {"SecondChunkDelta0", Record(7, Cat({FirstChunk(T1, CounterMeasure(1)), LaterChunk(0, CounterMeasure(2))})),
     {{7, 108, 0, T1, 1.0}, {7, 108, 0, T1, 2.0}}, {}},
    {"SecondChunkDelta255",
     Record(7, Cat({FirstChunk(T1, CounterMeasure(1)), LaterChunk(255, CounterMeasure(2)),
                    LaterChunk(1, CounterMeasure(3))})),
     {{7, 108, 0, T1, 1.0}, {7, 108, 0, T1 + 255, 2.0}, {7, 108, 0, T1 + 256, 3.0}}, {}},
    {"EmptyChunksStillMoveTime",
     Record(7, Cat({FirstChunk(T1, {}), LaterChunk(5, {}), LaterChunk(5, CounterMeasure(1))})),
     {{7, 108, 0, T1 + 10, 1.0}}, {}},
    {"RecordOfEmptyChunkOnly", Cat({Record(7, FirstChunk(T1, {})), kAfter}), {kAfterMeasure}, {}},
    {"TimestampAtTheBoundIsRejected", Cat({kBefore, CounterRecord(2, kEarliest, 1), kAfter}),
     {kBeforeMeasure, kAfterMeasure}, {kTimestamp}},
    {"TimestampOneSecondLaterIsAccepted", CounterRecord(2, kEarliest + 1, 1), {{2, 108, 0, kEarliest + 1, 1.0}}, {}},
    {"DeltaWrappingPastZeroIsRejected",
     Cat({Record(2, Cat({FirstChunk(0xFFFFFFF0u, CounterMeasure(1)), LaterChunk(0x20, CounterMeasure(2))})), kAfter}),
     {kAfterMeasure}, {kTimestamp}},
    {"TimestampsNeedNotIncrease", Cat({CounterRecord(1, T1, 1), CounterRecord(1, T1 - 3600, 2)}),
     {{1, 108, 0, T1, 1.0}, {1, 108, 0, T1 - 3600, 2.0}}, {}},
    {"StationIdComesFromEachRecord", Cat({CounterRecord(0, T1, 1), CounterRecord(65535, T1, 2)}),
     {{0, 108, 0, T1, 1.0}, {65535, 108, 0, T1, 2.0}}, {}},

    // Records that are not records of measures.
    {"LengthByteZeroEndsDecoding", Cat({kBefore, {0x00}, kAfter}), {kBeforeMeasure}, {}},
    {"PacketTypeNotZeroIsSkipped", Cat({kBefore, {0x08, 0x05, 0x01, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kAfter}),
     {kBeforeMeasure, kAfterMeasure}, {}},
    {"RecordKindNotOneIsSkipped", Cat({kBefore, {0x08, 0x00, 0x02, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kAfter}),
     {kBeforeMeasure, kAfterMeasure}, {}},
    {"LengthOneOrTwoIsSkipped", Cat({kBefore, {0x01}, {0x02, 0x00}, kAfter}), {kBeforeMeasure, kAfterMeasure}, {}},
    {"RecordOfSixBytesIsSkipped", Cat({kBefore, {0x06, 0x00, 0x01, 0x00, 0x00, 0x07}, kAfter}),
     {kBeforeMeasure, kAfterMeasure}, {}},
    {"OtherPacketPastTheEndIsSkipped", Cat({kBefore, {0x20, 0x05, 0x01, 0x00}}), {kBeforeMeasure}, {}},

    // Broken records.
    {"RecordPastTheEndStopsDecoding", Cat({kBefore, {0x20, 0x00, 0x01, 0x00, 0x00, 0x07}}),
     {kBeforeMeasure}, {kPacketLength}},
    {"RecordCutBeforeItsKindStopsDecoding", Cat({kBefore, {0x20, 0x00}}), {kBeforeMeasure}, {kPacketLength}},
    {"RecordCutAfterItsLengthStopsDecoding", Cat({kBefore, {0x20}}), {kBeforeMeasure}, {kPacketLength}},
    {"RecordsOfThreeToFiveBytesAreDropped",
     Cat({kBefore, {0x03, 0x00, 0x01}, {0x04, 0x00, 0x01, 0x00}, {0x05, 0x00, 0x01, 0x00, 0x00}, kAfter}),
     {kBeforeMeasure, kAfterMeasure}, {kChunkLength, kChunkLength, kChunkLength}},
    {"FirstChunkHeaderPastTheRecord", Cat({kBefore, {0x0A, 0x00, 0x01, 0x00, 0x00, 0x02, 0x65, 0x53, 0xF1, 0x00}, kAfter}),
     {kBeforeMeasure, kAfterMeasure}, {kChunkLength}},
    {"ChunkAnnouncingMoreThanTheRecordHolds",
     Cat({kBefore, Record(2, {0x65, 0x53, 0xF1, 0x00, 0x05, 0x6C, 0x6C, 0x00, 0x01}), kAfter}),
     {kBeforeMeasure, kAfterMeasure}, {kChunkLength}},
    {"ByteLeftAfterTheLastChunk",
     Cat({kBefore, Record(2, Cat({FirstChunk(T1, CounterMeasure(1)), {0x01}})), kAfter}),
     {kBeforeMeasure, kAfterMeasure}, {kChunkLength}},
    {"BrokenSecondChunkCostsTheFirst",
     Cat({kBefore, Record(2, Cat({FirstChunk(T1, CounterMeasure(1)), {0x05, 0x09, 0x6C, 0x6C, 0x00, 0x02}})), kAfter}),
     {kBeforeMeasure, kAfterMeasure}, {kChunkLength}},
    {"MeasureDataOneBytePastTheChunk",
     Cat({kBefore, Record(2, Cat({FirstChunk(T1, Cat({CounterMeasure(1), {0x05, 0x00}})), LaterChunk(1, {0x00})})),
          kAfter}),
     {kBeforeMeasure, kAfterMeasure}, {kDataChunk}},
    {"ShortHeaderCutInTheChunk", Cat({kBefore, Record(2, FirstChunk(T1, {0x6C})), kAfter}),
     {kBeforeMeasure, kAfterMeasure}, {kDataChunk}},
    {"ExtendedHeaderCutInTheChunk", Cat({kBefore, Record(2, FirstChunk(T1, {0xEC, 0x89})), kAfter}),
     {kBeforeMeasure, kAfterMeasure}, {kDataChunk}},

    // Measures the decoder drops on its own.
    {"ShortFormTe5IsCorruptedButRainIsValid",
     Record(7, FirstChunk(T1, {0x09, 0x00, 0x01, 0x05, 0x00, 0x0A})),
     {{7, 5, 0, T1, 2.54}}, {"Corrupted measure found (Decagon 5TE)"}},
    {"IgnoredSidsAreDroppedSilently",
     Record(7, FirstChunk(T1, Cat({{0x00, 0x01, 0x02, 0x0B, 0x01, 0x02, 0x6C, 0x96, 0x01, 0x02}, CounterMeasure(9)}))),
     {{7, 108, 0, T1, 9.0}}, {}},
    {"UnknownSidIsReportedAndDropped", Record(7, FirstChunk(T1, Cat({{0x6C, 0xC8, 0x01, 0x02}, CounterMeasure(9)}))),
     {{7, 108, 0, T1, 9.0}}, {"Unknown sensor (SID=200)"}},
};

// Empty fixture that only binds DecoderCase as the parameter type.
class DataPacketDecoderTest : public ::testing::TestWithParam<DecoderCase>
{
};

TEST_P(DataPacketDecoderTest, GivesTheMeasuresAndMessages)
{
    const DecoderCase& c = GetParam();
    // Created before decoding, so every message the decoder logs during this test is in its
    // entries.
    LogCapture log;
    // Exactly the buffer's bytes on the heap: any read past them trips the sanitizer.
    const Bytes buffer = c.buffer;
    // Returns the head of a list linked through mNext; the loop below also handles a null head,
    // which is what EmptyBuffer expects.
    Sensor* head = DecodeDataPacket(buffer.data(), buffer.size());

    std::size_t i = 0;
    for (const Sensor* s = head; s; s = s->mNext, ++i) {
        SCOPED_TRACE(testing::Message() << "measure " << i);
        // Stops before indexing c.measures when the decoder returns more sensors than the row
        // lists.
        ASSERT_LT(i, c.measures.size());
        const Measure& expected = c.measures[i];
        EXPECT_TRUE(s->mValid);
        EXPECT_EQ(s->mStationId, expected.station);
        EXPECT_EQ(s->GetSid(), expected.sid);
        EXPECT_EQ(s->mIndex, expected.index);
        // Guards the mValues[0] read on the next line.
        ASSERT_FALSE(s->mValues.empty());
        EXPECT_TRUE(SameDouble(expected.firstValue, s->mValues[0].mValue));
        // All values of a measure carry the timestamp of the chunk it came from.
        for (const SensorValue& v : s->mValues)
            EXPECT_EQ(v.mTimestamp, expected.timestamp);
    }
    // Catches a list that is shorter than the row expects.
    EXPECT_EQ(i, c.measures.size());
    // Releases the whole list, so it must come after the walk, which still reads the sensors.
    FreeSensorList(head);

    std::vector<std::string> errors;
    // Each entry must be at error level 'e'. The texts are compared as an ordered list, so repeats
    // such as the three kChunkLength entries count one by one.
    for (const LogCapture::Entry& entry : log.GetEntries()) {
        EXPECT_EQ(entry.level, 'e') << entry.text;
        errors.push_back(entry.text);
    }
    EXPECT_EQ(errors, c.errors);
}

// Each instance takes its row's name instead of a numeric index.
INSTANTIATE_TEST_SUITE_P(Buffers, DataPacketDecoderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
