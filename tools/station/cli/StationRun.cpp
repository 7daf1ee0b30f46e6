#include "tools/station/cli/StationRun.h"

#include "link/Crc16.h"
#include "tools/station/cli/BatchGenerator.h"

#include <chrono>
#include <ctime>

namespace {

using Clock = std::chrono::steady_clock;

HandshakeFigures ReadHandshakeFigures(const uint8_t* challenge)
{
    HandshakeFigures figures;
    const uint32_t clock = (uint32_t(challenge[17]) << 24) | (uint32_t(challenge[18]) << 16) |
                           (uint32_t(challenge[19]) << 8) | challenge[20];
    figures.serverClock = static_cast<int32_t>(clock);
    figures.localClock = static_cast<int64_t>(std::time(nullptr));
    const uint16_t crc = Crc16(challenge + 1, 22);
    figures.challengeCrcOk = challenge[23] == (crc >> 8) && challenge[24] == (crc & 0xFF);
    return figures;
}

// Connect and handshake; false, with the outcome's failure set, when the
// station cannot go on.
bool OpenSession(const StationPlan& plan, StationClient& client, StationOutcome& outcome, StationEvents& events)
{
    if (!client.Connect(plan.host, plan.port, plan.replyTimeoutMs)) {
        outcome.failure = "cannot connect to " + plan.host + ":" + std::to_string(plan.port);
        return false;
    }
    outcome.connected = true;
    events.Connected(plan.stationId);

    if (!client.SendGreeting(plan.signalQuality)) {
        outcome.failure = "could not send the greeting";
        return false;
    }
    if (!client.ReadChallenge(plan.replyTimeoutMs)) {
        outcome.failure = "no challenge from the server (connection closed, timed out or not a challenge)";
        return false;
    }
    const HandshakeFigures figures = ReadHandshakeFigures(client.GetChallenge());
    if (!figures.challengeCrcOk) {
        outcome.failure = "the challenge's CRC is wrong: not answering it";
        return false;
    }
    if (!client.SendAuthResponse(plan.stationId, plan.key)) {
        outcome.failure = "could not send the authentication response";
        return false;
    }
    outcome.handshakeDone = true;
    events.HandshakeDone(plan.stationId, figures);
    return true;
}

// Why a batch got no reply: the send failed, the server closed the
// connection, or it stayed silent.
std::string DescribeMissingReply(StationClient& client, unsigned batchNumber, bool delivered)
{
    // A closed connection shows at once; the short wait only bounds the check.
    constexpr int kClosedCheckMs = 10;
    const std::string batch = "batch " + std::to_string(batchNumber);
    std::string what;
    if (!delivered)
        what = "connection lost while sending " + batch;
    else if (client.WaitForClose(kClosedCheckMs))
        what = "connection closed by the server before the reply to " + batch;
    else
        return "no reply to " + batch + " in time";
    // The server closes at once on a wrong authentication, so the first batch
    // is where a wrong key shows.
    return batchNumber == 1 ? what + " (wrong link key?)" : what;
}

// Sends the batch and waits for its reply. The clock starts as the last byte
// goes: the server cannot answer before it has that byte, so a station thread
// that the scheduler holds back after a send never sees a reply seemingly
// too early.
StationClient::Reply SendAndAwaitReply(StationClient& client, const StationClient::Bytes& bytes, int timeoutMs,
                                       bool& delivered, double& latencyMs)
{
    Clock::time_point sent = Clock::now();
    delivered = client.SendRaw(StationClient::Bytes(bytes.begin(), bytes.end() - 1)) &&
                (sent = Clock::now(), client.SendRaw({bytes.back()}));
    const StationClient::Reply reply = delivered ? client.ReadReply(timeoutMs) : StationClient::Reply::None;
    latencyMs = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
    return reply;
}

// Sends every batch; false, with the outcome's failure set, when the
// connection cannot go on.
bool SendBatches(const StationPlan& plan, StationClient& client, StationOutcome& outcome, StationEvents& events)
{
    BatchGenerator generator(plan.stationId);
    for (unsigned number = 1; number <= plan.batches; ++number) {
        const GeneratedBatch batch = generator.Make(plan.packets, static_cast<uint32_t>(std::time(nullptr)));
        const StationClient::Bytes bytes = StationClient::EncodeBatch(batch.bodies);
        ++outcome.batchesSent;
        bool delivered = false;
        double latencyMs = 0;
        const StationClient::Reply reply = SendAndAwaitReply(client, bytes, plan.replyTimeoutMs, delivered, latencyMs);

        const BatchFigures figures{number, batch.bodies.size(), batch.measureCount, batch.valueCount, bytes.size()};
        switch (reply) {
        case StationClient::Reply::Ack:
            ++outcome.acks;
            outcome.ackedValues += batch.valueCount;
            outcome.ackLatenciesMs.push_back(latencyMs);
            break;
        case StationClient::Reply::Nack:
            ++outcome.nacks;
            break;
        case StationClient::Reply::Other:
        case StationClient::Reply::None:
            ++outcome.unanswered;
            break;
        }
        events.BatchAnswered(plan.stationId, figures, reply, latencyMs);
        if (reply == StationClient::Reply::Other) {
            outcome.failure = "the reply to batch " + std::to_string(number) + " is neither ACK nor NACK";
            return false;
        }
        if (reply == StationClient::Reply::None) {
            outcome.failure = DescribeMissingReply(client, number, delivered);
            return false;
        }
    }
    return true;
}

} // namespace

StationOutcome RunStation(const StationPlan& plan, StationEvents& events, const ReadyToSend& ready)
{
    StationOutcome outcome;
    outcome.stationId = plan.stationId;
    StationClient client;
    const bool opened = OpenSession(plan, client, outcome, events);
    if (ready)
        ready();
    if (opened && SendBatches(plan, client, outcome, events)) {
        if (client.SendHangUp()) {
            outcome.hungUp = true;
            events.HungUp(plan.stationId);
        } else {
            outcome.failure = "could not send the hang-up";
        }
    }
    if (!outcome.failure.empty())
        events.Failed(plan.stationId, outcome.failure);
    client.Close();
    return outcome;
}
