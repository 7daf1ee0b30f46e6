/*
 * Checks that BatchGenerator builds batches whose data packet bodies survive the whole path to the
 * server. StationClient::EncodeBatch puts the bodies on the wire, a local reader splits the wire
 * back into frames with ReadFrame, and the closing frame is checked against Crc16 over the bodies.
 * DecodeDataPacket then turns the bodies into sensors that must match RealisticSamples round by
 * round. A second test calls Make twice on one generator and checks that the later batch repeats
 * the same readings, shifted only in time.
 */
#include "tools/station/cli/BatchGenerator.h"

#include "decode/DataPacketDecoder.h"
#include "link/Crc16.h"
#include "link/Frame.h"
#include "tools/packets/RealisticSamples.h"
#include "tools/station/StationClient.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kNow = 1700000000; // 2023-11-14 22:13:20 UTC
constexpr uint16_t kStation = 4242;
// Each data packet carries one round of thirty measures, so measureCount must be packets times
// this.
constexpr std::size_t kSensorTypes = 30;
// Values of one round of the thirty types, counted by hand from the catalogue:
// 3+2+2+1+1+2+2+1+3+2 + 2+2+1+1+1+2+3+4+1+3 + 1+1+1+1+2+2+1+2+1+3.
constexpr std::size_t kValuesPerRound = 54;

// The frames of a batch as the server's frame reader sees them.
struct WireBatch
{
    bool leadingFlag = false;
    std::vector<Bytes> frames;
    bool complete = false; // every byte consumed by whole frames
};

// Feeds the wire byte by byte into ReadFrame until it fails or the bytes run out. readByte reports
// false at the end so ReadFrame can stop on a truncated frame, and complete is set only when no
// byte is left over.
WireBatch ReadWire(const Bytes& wire)
{
    WireBatch batch;
    std::size_t next = 0;
    auto readByte = [&](uint8_t* byte) {
        if (next == wire.size())
            return false;
        *byte = wire[next++];
        return true;
    };
    uint8_t body[255];
    uint8_t length = 0;
    while (next < wire.size() && ReadFrame(readByte, body, &length, sizeof body)) {
        // A one-byte body holding the flag byte, seen before any frame, is recorded as the leading
        // flag rather than kept as a frame.
        if (length == 1 && body[0] == kFrameFlag && batch.frames.empty()) {
            batch.leadingFlag = true;
            continue;
        }
        batch.frames.emplace_back(body, body + length);
    }
    batch.complete = next == wire.size();
    return batch;
}

// Follows mNext to flatten the decoder's list, keeping its order, so sensors can be matched to
// samples by index.
std::vector<const Sensor*> ToVector(const Sensor* head)
{
    std::vector<const Sensor*> sensors;
    for (; head; head = head->mNext)
        sensors.push_back(head);
    return sensors;
}

class BatchGeneratorPackets : public ::testing::TestWithParam<unsigned>
{
};

// The batch goes through the link's encoding and frame reader and the
// server's decoder, and every reading comes back as the samples say.
TEST_P(BatchGeneratorPackets, FramesCrcAndDecodedValues)
{
    const unsigned packets = GetParam();
    BatchGenerator generator(kStation);
    const GeneratedBatch batch = generator.Make(packets, kNow);

    ASSERT_EQ(batch.bodies.size(), packets);
    // With 3 packets this expects 3 bodies, 90 measures and 162 values.
    EXPECT_EQ(batch.measureCount, packets * kSensorTypes);
    EXPECT_EQ(batch.valueCount, packets * kValuesPerRound);

    const WireBatch wire = ReadWire(StationClient::EncodeBatch(batch.bodies));
    ASSERT_TRUE(wire.complete);
    EXPECT_TRUE(wire.leadingFlag);
    // One frame per data packet plus the closing CRC frame; with 0 packets only the CRC frame is
    // left.
    ASSERT_EQ(wire.frames.size(), packets + 1u);

    Bytes stored;
    Bytes covered; // what the batch CRC runs over: the data packet bodies
    for (unsigned p = 0; p < packets; ++p) {
        const Bytes& frame = wire.frames[p];
        EXPECT_EQ(frame, batch.bodies[p]) << "packet " << p;
        ASSERT_LE(frame.size(), kMaxFrameBody) << "packet " << p;
        EXPECT_EQ(frame[0], 0) << "packet " << p << " is not a data packet";
        // DecodeDataPacket is given each body behind a byte holding its size plus one, for example
        // 41 in front of a 40-byte body.
        stored.push_back(static_cast<uint8_t>(frame.size() + 1));
        stored.insert(stored.end(), frame.begin(), frame.end());
        covered.insert(covered.end(), frame.begin(), frame.end());
    }
    const uint16_t crc = Crc16(covered.data(), static_cast<uint32_t>(covered.size()));
    // The CRC frame is the type byte 1 followed by the CRC, high byte first.
    EXPECT_EQ(wire.frames.back(), (Bytes{1, static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc & 0xFF)}));

    Sensor* head = DecodeDataPacket(stored.data(), stored.size());
    const std::vector<const Sensor*> sensors = ToVector(head);
    const std::vector<SampleMeasure>& samples = RealisticSamples();
    ASSERT_EQ(sensors.size(), packets * samples.size());
    for (std::size_t i = 0; i < sensors.size(); ++i) {
        const Sensor& sensor = *sensors[i];
        // Sensors come back in sample order, round after round, so index i belongs to sample i
        // modulo the sample count and to round i divided by it. With 3 packets, round 0 is stamped
        // kNow - 120 and round 2 is stamped kNow.
        const SampleMeasure& sample = samples[i % samples.size()];
        // Rounds a minute apart, the last one at the time of the call.
        const uint32_t roundTime = kNow - (packets - 1 - static_cast<uint32_t>(i / samples.size())) * 60;
        SCOPED_TRACE(sample.description);
        EXPECT_EQ(sensor.GetSid(), sample.sid);
        EXPECT_EQ(sensor.mIndex, sample.index);
        EXPECT_EQ(sensor.mStationId, kStation);
        ASSERT_EQ(sensor.mValues.size(), sample.values.size());
        for (std::size_t v = 0; v < sample.values.size(); ++v) {
            EXPECT_DOUBLE_EQ(sensor.mValues[v].mValue, sample.values[v]) << "value " << v;
            EXPECT_EQ(sensor.mValues[v].mTimestamp, roundTime) << "value " << v;
        }
    }
    // The list built by DecodeDataPacket is released with FreeSensorList.
    FreeSensorList(head);
}

// 0 checks an empty batch, 1 a single packet, and 3 and 7 several rounds with different
// timestamps.
INSTANTIATE_TEST_SUITE_P(PacketCounts, BatchGeneratorPackets, ::testing::Values(0u, 1u, 3u, 7u));

TEST(BatchGenerator, LaterBatchesStartFreshRounds)
{
    BatchGenerator generator(1);
    const GeneratedBatch first = generator.Make(2, kNow);
    // Two minutes after the first call, so every chunk timestamp must move by exactly 120 seconds.
    const GeneratedBatch second = generator.Make(2, kNow + 120);
    ASSERT_EQ(second.bodies.size(), 2u);
    EXPECT_EQ(second.measureCount, 2 * kSensorTypes);
    // Same readings, two minutes later: only the chunk timestamps differ.
    // Body: [0][kind][unused][station: 2][timestamp: 4]...
    for (std::size_t p = 0; p < 2; ++p) {
        ASSERT_EQ(first.bodies[p].size(), second.bodies[p].size());
        const Bytes& a = first.bodies[p];
        const Bytes& b = second.bodies[p];
        // Bytes 5 to 8 hold the timestamp high byte first. Everything from byte 9 on must be
        // identical, which shows the second batch restarts from the first round of samples instead
        // of continuing after the first batch.
        const uint32_t ta = (uint32_t(a[5]) << 24) | (uint32_t(a[6]) << 16) | (uint32_t(a[7]) << 8) | a[8];
        const uint32_t tb = (uint32_t(b[5]) << 24) | (uint32_t(b[6]) << 16) | (uint32_t(b[7]) << 8) | b[8];
        EXPECT_EQ(tb - ta, 120u);
        EXPECT_TRUE(std::equal(a.begin() + 9, a.end(), b.begin() + 9));
    }
}

} // namespace
