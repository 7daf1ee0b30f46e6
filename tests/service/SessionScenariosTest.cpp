// The station service over loopback, as a station sees it: bytes on the wire,
// messages in the log, lines in the station files.
#include "tests/service/ServiceFixture.h"

#include "Common/src/lib/datalogger.h"
#include "link/Crc16.h"

#include <ctime>
#include <functional>

namespace {

using Bytes = std::vector<uint8_t>;
using Reply = StationClient::Reply;

// Every packet in these tests carries this time, so every written line starts with the same date
// columns.
constexpr uint32_t kChunkTime = 1400000000; // 13/05/14 16:53:20 UTC

class SessionTest : public ServiceFixture
{
};

TEST_F(SessionTest, ChallengeCarriesRandomHalvesTheClockAndItsCrc)
{
    auto first = Connected();
    ASSERT_TRUE(first->SendGreeting(20));
    ASSERT_TRUE(first->ReadChallenge(5000));
    auto second = Connected();
    ASSERT_TRUE(second->SendGreeting(20));
    ASSERT_TRUE(second->ReadChallenge(5000));

    for (const uint8_t* c : {first->GetChallenge(), second->GetChallenge()}) {
        // Byte 0 must be 24; with the 24 bytes after it, the challenge is 25 bytes long.
        EXPECT_EQ(c[0], 24);
        // Bytes 17 to 20 hold the server's clock, most significant first, and it must be within 2
        // s of the test's own clock.
        const int32_t clock = static_cast<int32_t>(uint32_t(c[17]) << 24 | c[18] << 16 | c[19] << 8 | c[20]);
        EXPECT_LE(std::abs(clock - static_cast<int32_t>(std::time(nullptr))), 2);
        EXPECT_EQ(c[21], 0);
        EXPECT_EQ(c[22], 0);
        // The CRC covers bytes 1 to 22 and sits most significant first in bytes 23 and 24.
        EXPECT_EQ(Crc16(c + 1, 22), c[23] << 8 | c[24]);
    }
    // Bytes 1 to 16 must differ between the two connections.
    EXPECT_NE(Bytes(first->GetChallenge() + 1, first->GetChallenge() + 17),
              Bytes(second->GetChallenge() + 1, second->GetChallenge() + 17));
}

TEST_F(SessionTest, SignalQualityIsLoggedInDbm)
{
    // Quality 0 and 31 fit -113 + 2 × quality (31 gives -51), while 99 is logged as -255.
    const std::pair<uint8_t, const char*> cases[] = {{0, "-113"}, {31, "-51"}, {99, "-255"}};
    // Each case uses a new station id, so its log line cannot match an earlier one.
    uint16_t station = 20;
    for (const auto& c : cases) {
        auto client = Authenticated(station, c.first);
        EXPECT_TRUE(WaitForLog('i', "Station " + std::to_string(station) + " authenticated \\(RTT = [0-9]+ ms, RSSI = " +
                                        c.second + " dBm\\)"));
        ++station;
    }
}

// One batch, its reply and its success message.
struct BatchCase
{
    const char* why;
    uint16_t station;
    std::vector<std::vector<uint16_t>> packets; // Counter values per data packet
    const char* message;
};

TEST_F(SessionTest, BatchesAreAcknowledgedLoggedAndWritten)
{
    // Station 0 is the relay, which is logged by name. The empty batch is acknowledged but writes
    // nothing, and station 14's empty file checks that.
    const BatchCase cases[] = {
        {"one data packet", 12, {{1, 2}}, "Successfully received a data packet from station 12"},
        {"three data packets", 13, {{1}, {2, 3}, {4}}, "Successfully received 3 data packets from station 13"},
        {"no data packet: empty batch, CRC 0", 14, {}, "Successfully received 0 data packets from station 14"},
        {"the relay, one packet", 0, {{7}}, "Successfully received a data packet from Tarnwell"},
        {"the relay, three packets", 0, {{8}, {9}, {10}}, "Successfully received 3 data packets from Tarnwell"},
    };
    // Expected value text per station, in send order: a count v is written as "v.000".
    std::map<unsigned, std::vector<std::string>> expectedValues;
    for (const BatchCase& c : cases) {
        auto client = Authenticated(c.station);
        std::vector<Bytes> bodies;
        for (const auto& values : c.packets) {
            bodies.push_back(CounterPacket(c.station, kChunkTime, values));
            for (uint16_t v : values)
                expectedValues[c.station].push_back(std::to_string(v) + ".000");
        }
        ASSERT_TRUE(client->SendBatch(bodies)) << c.why;
        EXPECT_EQ(client->ReadReply(5000), Reply::Ack) << c.why;
        EXPECT_TRUE(WaitForLog('i', c.message)) << c.why;
        // Every session is hung up; the disconnect messages are checked once all cases have run.
        ASSERT_TRUE(client->SendHangUp());
        EXPECT_TRUE(client->WaitForClose(5000)) << c.why;
    }
    // The relay's authentication message has no RSSI part, unlike a station's.
    EXPECT_TRUE(WaitForLog('i', "Tarnwell authenticated \\(RTT = [0-9]+ ms\\)"));
    EXPECT_TRUE(WaitForLog('i', "Tarnwell has disconnected"));
    EXPECT_TRUE(WaitForLog('i', "Station 12 has disconnected"));

    StopService();
    for (const auto& [station, values] : expectedValues) {
        const auto lines = StationLines(station);
        ASSERT_EQ(lines.size(), values.size()) << "station " << station;
        for (size_t i = 0; i < lines.size(); ++i) {
            // The first 72 characters are fixed because every packet carries kChunkTime; only the
            // value column varies.
            EXPECT_EQ(lines[i].substr(0, 72), "13/05/14 16:53:20 UTC ; 1400000000 ; Counter      ;  0 ; Counter      ; ")
                << lines[i];
            // Values are right-aligned to eight characters: "1.000" gets three leading spaces in
            // front.
            EXPECT_EQ(ValueColumn(lines[i]), std::string(8 - std::min<size_t>(8, values[i].size()), ' ') + values[i]);
        }
    }
    // Station 14 sent no values, so it has no entry in the map and is checked here on its own.
    EXPECT_TRUE(StationLines(14).empty());
}

// Raw byte sequences sent after the handshake, and what must follow.
struct StreamCase
{
    const char* why;
    std::function<Bytes()> bytes;
    Reply reply;
    const char* message;
};

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST_F(SessionTest, BadBatchesAreRefusedAndTheNextOneStartsClean)
{
    const Bytes good = CounterPacket(15, kChunkTime, {500});
    // Each stream is a valid data frame followed by a faulty closing frame: a frame starting with
    // 1 whose CRC bytes are wrong, a frame starting with 2, or a frame starting with 1 that is one
    // byte too long. The first stream also begins with a lone 7E.
    const StreamCase cases[] = {
        {"CRC that does not match",
         [&] { return Join({{0x7E}, StationClient::EncodeFrame(good), StationClient::EncodeFrame({0x01, 0x12, 0x34})}); },
         Reply::Nack, "Invalid CRC received"},
        {"frame of type 2",
         [&] { return Join({StationClient::EncodeFrame(good), StationClient::EncodeFrame({0x02, 0x00, 0x00})}); },
         Reply::Nack, "Corrupted CRC packet received"},
        {"CRC packet whose length is not 3",
         [&] { return Join({StationClient::EncodeFrame(good), StationClient::EncodeFrame({0x01, 0x00, 0x00, 0x00})}); },
         Reply::Nack, "Corrupted CRC packet received"},
    };
    // One session serves every case, which shows that a refused batch does not end it.
    auto client = Authenticated(15);
    for (const StreamCase& c : cases) {
        // Clearing the capture makes WaitForLog see only this case's message.
        mLog.Clear();
        ASSERT_TRUE(client->SendRaw(c.bytes())) << c.why;
        EXPECT_EQ(client->ReadReply(5000), c.reply) << c.why;
        EXPECT_TRUE(WaitForLog('e', c.message)) << c.why;
    }
    // Nothing of the refused batches survives: the next batch alone is written.
    ASSERT_TRUE(client->SendBatch({CounterPacket(15, kChunkTime, {600})}));
    EXPECT_EQ(client->ReadReply(5000), Reply::Ack);
    StopService();
    const auto lines = StationLines(15);
    ASSERT_EQ(lines.size(), 1u);
    // Neither the 500 from the refused batches nor anything else survives.
    EXPECT_EQ(ValueColumn(lines[0]), " 600.000");
}

TEST_F(SessionTest, FlagMidBatchDiscardsWhatCameBeforeWithoutReply)
{
    auto client = Authenticated(16);
    // A data packet, then a flag, then a whole batch: only the last is acknowledged.
    ASSERT_TRUE(client->SendRaw(Join({StationClient::EncodeFrame(CounterPacket(16, kChunkTime, {1}))})));
    ASSERT_TRUE(client->SendBatch({CounterPacket(16, kChunkTime, {2}), CounterPacket(16, kChunkTime, {3})}));
    EXPECT_EQ(client->ReadReply(5000), Reply::Ack);
    EXPECT_EQ(client->ReadReply(300), Reply::None) << "the discarded packet got a reply of its own";
    EXPECT_TRUE(WaitForLog('i', "Successfully received 2 data packets from station 16"));
    // An escaped 7E in a one-byte frame is a flag too: the stored frame is what counts.
    ASSERT_TRUE(client->SendRaw({0x01, 0x7D, 0x5E}));
    ASSERT_TRUE(client->SendBatch({CounterPacket(16, kChunkTime, {4})}, false));
    EXPECT_EQ(client->ReadReply(5000), Reply::Ack);
    StopService();
    const auto lines = StationLines(16);
    // Three lines: 2 and 3 from the first acknowledged batch and 4 from the second; the discarded
    // 1 is absent.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(ValueColumn(lines[0]), "   2.000");
    EXPECT_EQ(ValueColumn(lines[1]), "   3.000");
    EXPECT_EQ(ValueColumn(lines[2]), "   4.000");
}

TEST_F(SessionTest, EscapedBytesArriveUnescaped)
{
    auto client = Authenticated(17);
    // 0x7E7D and 0x7D7E put both special bytes into the data.
    const Bytes body = CounterPacket(17, kChunkTime, {0x7E7D, 0x7D7E});
    ASSERT_TRUE(client->SendBatch({body}));
    EXPECT_EQ(client->ReadReply(5000), Reply::Ack);
    StopService();
    const auto lines = StationLines(17);
    ASSERT_EQ(lines.size(), 2u);
    // 0x7E7D is 32381 and 0x7D7E is 32126, so these values show that both escaped bytes were
    // restored in place.
    EXPECT_EQ(ValueColumn(lines[0]), "32381.000");
    EXPECT_EQ(ValueColumn(lines[1]), "32126.000");
}

TEST_F(SessionTest, HangUpEndsTheSessionWithoutReply)
{
    // The same three bytes must end the session both on their own and behind a leading 0x03.
    const std::pair<const char*, Bytes> cases[] = {{"bare", {0x2B, 0x2B, 0x2B}}, {"framed", {0x03, 0x2B, 0x2B, 0x2B}}};
    uint16_t station = 18;
    for (const auto& c : cases) {
        auto client = Authenticated(station);
        ASSERT_TRUE(client->SendRaw(c.second));
        EXPECT_TRUE(client->WaitForClose(5000)) << c.first;
        EXPECT_TRUE(WaitForLog('i', "Station " + std::to_string(station) + " has disconnected")) << c.first;
        ++station;
    }
}

TEST_F(SessionTest, WrongCodesFailAuthentication)
{
    struct AuthCase
    {
        const char* why;
        std::function<Bytes(const uint8_t* challenge)> response;
    };
    const LinkKey otherKey = *ParseLinkKey("FFFFFFFFFFFFFFFF");
    const LinkKey key = Key();
    // Each code comes from the key and one 8-byte half of the challenge, at offsets 1 and 9.
    auto codes = [](const LinkKey& k, const uint8_t* challenge) {
        const uint16_t c1 = ComputeAuthCode(k.chars.data(), challenge + 1);
        const uint16_t c2 = ComputeAuthCode(k.chars.data(), challenge + 9);
        return std::make_pair(c1, c2);
    };
    const AuthCase cases[] = {
        {"another key",
         [&](const uint8_t* ch) {
             auto [c1, c2] = codes(otherKey, ch);
             // The response is two zero bytes, station id 21, then both codes with the high byte
             // first.
             return Bytes{0, 0, 21, uint8_t(c1 >> 8), uint8_t(c1), uint8_t(c2 >> 8), uint8_t(c2)};
         }},
        {"first code right, second wrong",
         [&](const uint8_t* ch) {
             auto [c1, c2] = codes(key, ch);
             // Flipping the lowest bit makes only the second code wrong.
             return Bytes{0, 0, 21, uint8_t(c1 >> 8), uint8_t(c1), uint8_t(c2 >> 8), uint8_t(c2 ^ 1)};
         }},
        {"codes swapped",
         [&](const uint8_t* ch) {
             auto [c1, c2] = codes(key, ch);
             return Bytes{0, 0, 21, uint8_t(c2 >> 8), uint8_t(c2), uint8_t(c1 >> 8), uint8_t(c1)};
         }},
    };
    for (const AuthCase& c : cases) {
        mLog.Clear();
        auto client = Connected();
        ASSERT_TRUE(client->SendGreeting(10));
        ASSERT_TRUE(client->ReadChallenge(5000));
        ASSERT_TRUE(client->SendRaw(c.response(client->GetChallenge())));
        EXPECT_TRUE(client->WaitForClose(5000)) << c.why;
        EXPECT_TRUE(WaitForLog('e', "Failed authentication")) << c.why;
        // Besides the error, no authentication message for station 21 may appear.
        EXPECT_TRUE(Logged("Station 21 authenticated.*").empty()) << c.why;
    }
}

TEST_F(SessionTest, OversizedBatchEndsTheSession)
{
    auto client = Authenticated(22);
    // 393 frames of 254 body bytes need more than the 99744 stored bytes a batch may hold.
    Bytes body(254, 0x11);
    body[0] = 0x00;
    const Bytes frame = StationClient::EncodeFrame(body);
    Bytes stream;
    // 393 × 254 = 99822 body bytes, which is more than the 99744 a batch may hold.
    for (int i = 0; i < 393; ++i)
        stream.insert(stream.end(), frame.begin(), frame.end());
    // The result is not checked, since the session may end before every byte is sent.
    client->SendRaw(stream);
    EXPECT_TRUE(WaitForLog('e', "Error while receiving packets \\(buffer is too small\\)"));
    EXPECT_TRUE(client->WaitForClose(5000));
}

TEST_F(SessionTest, FrameLongerThanAnyStoredFrameEndsTheSession)
{
    auto client = Authenticated(23);
    // A first byte of 0xFF followed by 255 zero bytes makes a frame longer than any the server
    // stores.
    Bytes stream{0xFF};
    stream.insert(stream.end(), 255, 0x00);
    client->SendRaw(stream);
    EXPECT_TRUE(WaitForLog('e', "Error while receiving packets"));
    EXPECT_TRUE(client->WaitForClose(5000));
}

TEST_F(SessionTest, GarbageAndHalfFinishedConnectionsLeaveOthersServed)
{
    auto silentAfterGreeting = Connected();
    ASSERT_TRUE(silentAfterGreeting->SendGreeting(5));
    auto garbage = Connected();
    Bytes noise(64);
    // A fixed byte pattern, so every run sends the same noise.
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<uint8_t>(i * 37 + 11);
    ASSERT_TRUE(garbage->SendRaw(noise));
    auto closedAtOnce = Connected();
    closedAtOnce->Close();

    // This station must still authenticate and get its ACK while the other three stall, babble or
    // vanish.
    auto good = Authenticated(24);
    ASSERT_TRUE(good->SendBatch({CounterPacket(24, kChunkTime, {42})}));
    EXPECT_EQ(good->ReadReply(5000), Reply::Ack);
    EXPECT_TRUE(WaitForLog('e', "Failed authentication")) << "the noise must fail its handshake";
    EXPECT_TRUE(garbage->WaitForClose(5000));
}

TEST_F(SessionTest, StoppingTheServerLeavesRunningSessionsAlone)
{
    auto client = Authenticated(25);
    // Only the listener goes away: the established session must still get its ACK, while a new
    // connect must fail within 1 s.
    mServer->Stop();
    mServer.reset();
    EXPECT_TRUE(WaitForLog('i', "Server is now stoppped"));
    ASSERT_TRUE(client->SendBatch({CounterPacket(25, kChunkTime, {9})}));
    EXPECT_EQ(client->ReadReply(5000), Reply::Ack);
    StationClient late;
    EXPECT_FALSE(late.Connect("127.0.0.1", Port(), 1000)) << "the listening socket must be closed";
}

TEST_F(SessionTest, BatchIsRefusedWhenTheDataWriterCannotTakeIt)
{
    auto client = Authenticated(27);
    // Stopping the data writer mid-session makes the next batch meet a writer that is not running.
    DataLogger::Stop();
    ASSERT_TRUE(client->SendBatch({CounterPacket(27, kChunkTime, {1})}));
    EXPECT_EQ(client->ReadReply(5000), Reply::Nack) << "an ACK would make the station delete unwritten data";
    EXPECT_TRUE(WaitForLog('e', "The data writer is not running: batch refused, the station keeps its data"));
    // Once the writer is restarted the next batch goes through, and only value 2 reaches the file.
    DataLogger::Start();
    ASSERT_TRUE(client->SendBatch({CounterPacket(27, kChunkTime, {2})}));
    EXPECT_EQ(client->ReadReply(5000), Reply::Ack);
    StopService();
    const auto lines = StationLines(27);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(ValueColumn(lines[0]), "   2.000");
}

TEST_F(SessionTest, SilentStationIsDroppedAfterFifteenSeconds)
{
    auto client = Connected();
    // No timeout may be logged in the first 13 s, and one must appear within the next 6 s;
    // together these bracket a limit near 15 s.
    EXPECT_FALSE(WaitForLog('e', "Error while receiving RSSI \\(Timed out\\)", 13000));
    EXPECT_TRUE(WaitForLog('e', "Error while receiving RSSI \\(Timed out\\)", 6000));
    EXPECT_TRUE(client->WaitForClose(2000));
}

} // namespace
