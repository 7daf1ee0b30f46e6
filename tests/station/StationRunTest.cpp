/*
 * Drives RunStation and RunLoad against servers. For each table row, a ScriptedServer plays a
 * hand-written server side: ServeHandshake and ServeBatches record in a ServerView what the
 * station sent, while RecordingEvents records what it reported. The StationOutcome, the events and
 * the server's view are then checked against one expectation. The load tests run several stations
 * against a BaselineServer, or against a port with no listener, and check the totals in
 * LoadResult. A last test sends hand-made frames through StationClient to show that BaselineServer
 * answers a wrong CRC with NACK and keeps the connection.
 */
#include "tools/station/cli/LoadRunner.h"
#include "tools/station/cli/StationRun.h"

#include "ScriptedServer.h"
#include "bench/service/BaselineServer.h"
#include "link/AuthCodes.h"
#include "link/Challenge.h"
#include "link/Crc16.h"
#include "link/Frame.h"
#include "link/SocketReader.h"
#include "tests/support/FreePort.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

constexpr const char* kKey = "0123456789ABCDEF";
constexpr uint16_t kStation = 77;
constexpr uint8_t kSignalQuality = 13;
constexpr unsigned kBatches = 3;
constexpr unsigned kPackets = 2;
// With kPackets data packets per batch, each acknowledged batch carries 2 x 54 = 108 values.
constexpr std::size_t kValuesPerRound = 54; // one round of the thirty sensor types

// Builds a one-station plan from this file's constants; only the port and the reply timeout vary
// between tests.
StationPlan MakePlan(uint16_t port, int replyTimeoutMs = 5000)
{
    StationPlan plan;
    plan.port = port;
    plan.stationId = kStation;
    plan.key = *ParseLinkKey(kKey);
    plan.signalQuality = kSignalQuality;
    plan.batches = kBatches;
    plan.packets = kPackets;
    plan.replyTimeoutMs = replyTimeoutMs;
    return plan;
}

// What the scripted server saw of the station.
struct ServerView
{
    Bytes greeting;
    Bytes response;
    bool responseCodesRight = false;
    unsigned batchesWithRightCrc = 0;
    unsigned batchesWithWrongCrc = 0;
    bool hangUpSeen = false;
};

// Reads the greeting, sends a challenge (spoilt when asked), reads the response.
bool ServeHandshake(int fd, ServerView& view, bool spoilChallengeCrc = false)
{
    uint8_t challenge[kChallengeSize];
    view.greeting.resize(2);
    // The greeting is two bytes, the second carrying the signal quality. The challenge is built
    // and sent only after both greeting bytes have arrived.
    if (!ScriptedServer::ReadExact(fd, view.greeting.data(), 2) || !BuildChallenge(challenge))
        return false;
    if (spoilChallengeCrc)
        challenge[24] ^= 0x01;
    if (!ScriptedServer::WriteAll(fd, Bytes(challenge, challenge + kChallengeSize)))
        return false;
    view.response.resize(7);
    // A short read clears the response, so a row whose station never answered sees it empty.
    if (!ScriptedServer::ReadExact(fd, view.response.data(), 7)) {
        view.response.clear();
        return false;
    }
    // Bytes 1 and 2 of the response hold the station ID, high byte first. The codes at offsets 3
    // and 5 are checked against challenge bytes 1 and 9 with the test key.
    view.responseCodesRight =
        CheckAuthCodes(kKey, challenge + 1, challenge + 9, view.response.data() + 3, view.response.data() + 5);
    return true;
}

// Receives batches and answers each with `reply` (nothing when empty, then
// waits for the station to give up), until the hang-up or the end.
void ServeBatches(int fd, ServerView& view, const Bytes& reply)
{
    SocketReader reader(fd, 65536, 10000);
    auto readByte = [&reader](uint8_t* byte) { return reader.ReadByte(byte); };
    uint8_t body[255];
    uint8_t length = 0;
    uint16_t crc = 0;
    while (ReadFrame(readByte, body, &length, sizeof body)) {
        if (IsHangUp(length, body)) {
            view.hangUpSeen = true;
            return;
        }
        // A flag starts a batch, so the running CRC restarts from 0.
        if (length == 1 && body[0] == kFrameFlag) {
            crc = 0;
            continue;
        }
        // Bodies whose first byte is 0 are data packets, and all their bytes feed the running CRC.
        if (body[0] == 0) {
            for (unsigned i = 0; i < length; ++i)
                crc = Crc16Update(crc, body[i]);
            continue;
        }
        // Any other frame closes the batch. It counts as right only if it has 3 bytes, type 1 and
        // the CRC high byte first; either way, the CRC restarts for the next batch.
        const bool right = length == 3 && body[0] == 1 && body[1] == (crc >> 8) && body[2] == (crc & 0xFF);
        ++(right ? view.batchesWithRightCrc : view.batchesWithWrongCrc);
        crc = 0;
        // With an empty reply nothing is sent, and the loop keeps reading until the station hangs
        // up or closes, which makes ReadFrame fail.
        if (!reply.empty())
            ScriptedServer::WriteAll(fd, reply);
    }
}

// Counts what the station reported as it went.
class RecordingEvents : public StationEvents
{
public:
    // batchNumbers and failures are appended under the mutex because the load tests run several
    // stations that report to one recorder.
    void BatchAnswered(uint16_t, const BatchFigures& batch, StationClient::Reply, double) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        batchNumbers.push_back(batch.number);
    }
    void HungUp(uint16_t) override { ++hangUps; }
    void Failed(uint16_t, const std::string& what) override
    {
        std::lock_guard<std::mutex> lock(mMutex);
        failures.push_back(what);
    }

    std::vector<unsigned> batchNumbers;
    unsigned hangUps = 0;
    std::vector<std::string> failures;

private:
    std::mutex mMutex;
};

struct ScriptCase
{
    const char* why;
    std::function<void(int fd, ServerView& view)> script;
    int replyTimeoutMs;
    // Expected outcome.
    bool handshakeDone;
    // unanswered counts batches sent without a usable reply; the rows that end early send only one
    // batch.
    unsigned batchesSent, acks, nacks, unanswered;
    bool hungUp;
    const char* failureMentions; // "" for no failure
};

// A reply is two bytes: 0x01 followed by 0x00 for ACK or 0x01 for NACK. {0x02, 0x00} is used below
// as a reply of neither kind.
const Bytes kAck = {0x01, 0x00};
const Bytes kNack = {0x01, 0x01};

// ServeHandshake(...) && (ServeBatches(...), true) runs the batch phase only after a complete
// handshake. On a reply of the wrong kind, no reply within 300 ms, or a close right after the
// response, the station stops after its first batch. It counts that batch unanswered and does not
// hang up.
const ScriptCase kScriptCases[] = {
    {"every batch acknowledged",
     [](int fd, ServerView& v) { ServeHandshake(fd, v) && (ServeBatches(fd, v, kAck), true); }, 5000, true, kBatches,
     kBatches, 0, 0, true, ""},
    {"every batch refused: the station goes on and hangs up",
     [](int fd, ServerView& v) { ServeHandshake(fd, v) && (ServeBatches(fd, v, kNack), true); }, 5000, true, kBatches,
     0, kBatches, 0, true, ""},
    {"a reply that is neither ACK nor NACK ends the connection",
     [](int fd, ServerView& v) { ServeHandshake(fd, v) && (ServeBatches(fd, v, {0x02, 0x00}), true); }, 5000, true,
     1, 0, 0, 1, false, "neither ACK nor NACK"},
    {"no reply in time",
     [](int fd, ServerView& v) { ServeHandshake(fd, v) && (ServeBatches(fd, v, {}), true); }, 300, true, 1, 0, 0, 1,
     false, "in time"},
    {"closed right after the response, as on a wrong key",
     [](int fd, ServerView& v) { ServeHandshake(fd, v); }, 5000, true, 1, 0, 0, 1, false, "wrong link key"},
    {"closed before the challenge",
     [](int fd, ServerView& v) {
         v.greeting.resize(2);
         ScriptedServer::ReadExact(fd, v.greeting.data(), 2);
     },
     5000, false, 0, 0, 0, 0, false, "no challenge"},
    {"a challenge whose CRC is wrong is not answered",
     [](int fd, ServerView& v) { ServeHandshake(fd, v, true); }, 5000, false, 0, 0, 0, 0, false, "CRC"},
};

TEST(RunStation, AgainstScriptedServers)
{
    for (const ScriptCase& c : kScriptCases) {
        SCOPED_TRACE(c.why);
        ServerView view;
        RecordingEvents events;
        StationOutcome outcome;
        {
            // The server lives in an inner scope so that its destructor joins the script thread
            // before view is read.
            ScriptedServer server([&](int fd) { c.script(fd, view); });
            ASSERT_NE(server.GetPort(), 0);
            outcome = RunStation(MakePlan(server.GetPort(), c.replyTimeoutMs), events);
        }
        EXPECT_EQ(outcome.stationId, kStation);
        // Every row reaches the accept, so the station always connects.
        EXPECT_TRUE(outcome.connected);
        EXPECT_EQ(outcome.handshakeDone, c.handshakeDone);
        EXPECT_EQ(outcome.batchesSent, c.batchesSent);
        EXPECT_EQ(outcome.acks, c.acks);
        EXPECT_EQ(outcome.nacks, c.nacks);
        EXPECT_EQ(outcome.unanswered, c.unanswered);
        EXPECT_EQ(outcome.hungUp, c.hungUp);
        EXPECT_EQ(outcome.ackLatenciesMs.size(), c.acks);
        // Values are counted only for ACKed batches, for example 3 ACKs x 2 packets x 54 = 324.
        EXPECT_EQ(outcome.ackedValues, c.acks * kPackets * kValuesPerRound);
        EXPECT_EQ(outcome.AllAcknowledged(kBatches), c.acks == kBatches);
        EXPECT_NE(outcome.failure.find(c.failureMentions), std::string::npos) << outcome.failure;
        // failure must be empty exactly when the row expects none, since the find check alone
        // always matches an empty expectation.
        EXPECT_EQ(outcome.failure.empty(), *c.failureMentions == '\0') << outcome.failure;

        // The events tell the same story as the outcome.
        EXPECT_EQ(events.batchNumbers.size(), c.batchesSent);
        for (std::size_t i = 0; i < events.batchNumbers.size(); ++i)
            EXPECT_EQ(events.batchNumbers[i], i + 1);
        EXPECT_EQ(events.hangUps, c.hungUp ? 1u : 0u);
        EXPECT_EQ(events.failures.size(), outcome.failure.empty() ? 0u : 1u);

        // What the server saw: the greeting carries the signal quality, the
        // response the station ID and the codes of the key (when it came).
        ASSERT_EQ(view.greeting.size(), 2u);
        EXPECT_EQ(view.greeting[1], kSignalQuality);
        if (c.handshakeDone) {
            ASSERT_EQ(view.response.size(), 7u);
            EXPECT_EQ(view.response[1], kStation >> 8);
            EXPECT_EQ(view.response[2], kStation & 0xFF);
            EXPECT_TRUE(view.responseCodesRight);
        } else {
            EXPECT_TRUE(view.response.empty());
        }
        // No row spoils a batch, so every batch CRC the station sent must check out.
        EXPECT_EQ(view.batchesWithWrongCrc, 0u);
        EXPECT_EQ(view.hangUpSeen, c.hungUp);
    }
}

TEST(RunLoad, ConcurrentStationsAgainstTheBaselineServer)
{
    BaselineServer server;
    ASSERT_TRUE(server.Start());
    LoadPlan plan;
    plan.station = MakePlan(server.GetPort());
    // IDs 65532 to 65535 reach the top of the 16-bit range exactly.
    plan.station.stationId = 65532; // the last four station IDs
    plan.stations = 4;
    RecordingEvents events;
    const LoadResult result = RunLoad(plan, events);
    server.Stop();

    ASSERT_EQ(result.outcomes.size(), 4u);
    for (unsigned i = 0; i < 4; ++i) {
        EXPECT_EQ(result.outcomes[i].stationId, 65532 + i);
        EXPECT_TRUE(result.outcomes[i].AllAcknowledged(kBatches)) << result.outcomes[i].failure;
    }
    EXPECT_TRUE(result.AllAcknowledged(kBatches));
    EXPECT_EQ(result.batchesSent, 4 * kBatches);
    EXPECT_EQ(result.acks, 4 * kBatches);
    EXPECT_EQ(server.GetAcks(), 4 * kBatches);
    EXPECT_EQ(server.GetNacks(), 0u);
    EXPECT_EQ(result.failedStations, 0u);
    EXPECT_EQ(result.ackedValues, 4 * kBatches * kPackets * kValuesPerRound);
    // One latency per ACK: 4 stations x 3 batches = 12.
    EXPECT_EQ(result.ackLatencyMs.count, 4 * kBatches);
    EXPECT_GT(result.elapsedSeconds, 0);
    EXPECT_LE(result.ackLatencyMs.p50, result.ackLatencyMs.p99);
    EXPECT_LE(result.ackLatencyMs.p99, result.ackLatencyMs.max);
    // Each station ends its run with a hang-up after its last batch.
    EXPECT_EQ(events.hangUps, 4u);
    EXPECT_TRUE(events.failures.empty());
}

// Stations that cannot connect still let the others start, and the run ends.
TEST(RunLoad, StationsThatCannotConnectAreCountedAsFailed)
{
    LoadPlan plan;
    // The test expects nothing to be listening on the port from FindFreePort, so every station's
    // connect fails.
    plan.station = MakePlan(FindFreePort());
    plan.stations = 3;
    RecordingEvents events;
    const LoadResult result = RunLoad(plan, events);
    EXPECT_FALSE(result.AllAcknowledged(kBatches));
    EXPECT_EQ(result.failedStations, 3u);
    EXPECT_EQ(result.batchesSent, 0u);
    EXPECT_EQ(result.ackLatencyMs.count, 0u);
    EXPECT_EQ(result.BatchesPerSecond(), 0);
    ASSERT_EQ(events.failures.size(), 3u);
    for (const StationOutcome& outcome : result.outcomes) {
        EXPECT_FALSE(outcome.connected);
        EXPECT_NE(outcome.failure.find("cannot connect"), std::string::npos) << outcome.failure;
    }
}

// The baseline server answers a batch whose CRC is wrong with NACK and goes on.
TEST(BaselineServer, RefusesAWrongCrcAndGoesOn)
{
    BaselineServer server;
    ASSERT_TRUE(server.Start());
    StationClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", server.GetPort()));
    ASSERT_TRUE(client.Handshake(1, 20, *ParseLinkKey(kKey)));
    // The example batch of the link: body 00 01 02 03, CRC 0x6131.
    ASSERT_TRUE(client.SendRaw({0x7E, 0x04, 0x00, 0x01, 0x02, 0x03, 0x03, 0x01, 0x61, 0x31}));
    EXPECT_EQ(client.ReadReply(5000), StationClient::Reply::Ack);
    // The same batch with the CRC's low byte off by one is refused with NACK, and the connection
    // stays usable.
    ASSERT_TRUE(client.SendRaw({0x7E, 0x04, 0x00, 0x01, 0x02, 0x03, 0x03, 0x01, 0x61, 0x32}));
    EXPECT_EQ(client.ReadReply(5000), StationClient::Reply::Nack);
    // A flag in the middle discards what came before it.
    ASSERT_TRUE(client.SendRaw({0x7E, 0x02, 0x00, 0x09, 0x7E, 0x04, 0x00, 0x01, 0x02, 0x03, 0x03, 0x01, 0x61, 0x31}));
    EXPECT_EQ(client.ReadReply(5000), StationClient::Reply::Ack);
    ASSERT_TRUE(client.SendHangUp());
    EXPECT_TRUE(client.WaitForClose(5000));
    server.Stop();
    // Two ACKs and one NACK, from the three batches sent above.
    EXPECT_EQ(server.GetAcks(), 2u);
    EXPECT_EQ(server.GetNacks(), 1u);
}

} // namespace
