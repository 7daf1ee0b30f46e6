/*
 * Runs one station session on its own detached thread. Entry checks the socket and buffers, then
 * runs the handshake and the batch loop, and closes the socket on every path. The handshake reads
 * a two-byte greeting, sends a challenge, times the seven-byte answer and checks its codes against
 * the link key. The batch loop reads frames through mReader into mRxBuffer in stored form and
 * answers each batch with ACK or NACK. The registry learns of the session in the constructor and
 * forgets it in the destructor; CloseSocket must run ForgetSocket before the socket is destroyed.
 */
#include "link/KestrelClient.h"

#include "Common/src/lib/Log.h"
#include "Common/src/lib/datalogger.h"
#include "decode/DataPacketDecoder.h"
#include "link/AuthCodes.h"
#include "link/Challenge.h"
#include "link/Frame.h"
#include "link/SessionRegistry.h"
#include "link/SocketErrorText.h"
#include "link/SocketIo.h"
#include "link/SocketReader.h"
#include "link/StoredBatch.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

namespace {

constexpr uint32_t kRxBufferSize = 100000;
// Holds only the two-byte batch reply.
constexpr uint32_t kTxBufferSize = 10;
// A batch may hold at most this many stored bytes, so that the largest frame
// (a size byte and 254 body bytes) still ends inside the receive buffer.
constexpr uint32_t kMaxBatchEnd = 99745;
// One socket read brings in at most this many bytes for ReadFrame to take byte by byte.
constexpr uint32_t kReadBufferSize = 4096;
// Every read and write of a session gives up after 15 seconds of silence.
constexpr int kSocketTimeoutMs = 15000;

constexpr uint8_t kDataPacket = 0;
constexpr uint8_t kCrcPacket = 1;

// Wraps every 2^32 ms, but an unsigned difference of two readings still gives the right interval
// across the wrap.
uint32_t NowMs()
{
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Maps 0..31 to -113..-51 dBm in steps of 2: 20 gives 2*20-113 = -73; anything above 31 gives
// -255.
int RssiToDbm(uint8_t signalQuality)
{
    return signalQuality <= 31 ? 2 * signalQuality - 113 : -255;
}

} // namespace

// mReader takes its descriptor from mSocket, which works only because mSocket is declared before
// it; a null socket gives the reader -1.
KestrelClient::KestrelClient(SocketPtr<wxSocketBase> socket, std::shared_ptr<const LinkKey> key)
    : wxThread(wxTHREAD_DETACHED)
    , mSocket(std::move(socket))
    , mRxBuffer(new (std::nothrow) uint8_t[kRxBufferSize])
    , mTxBuffer(new (std::nothrow) uint8_t[kTxBufferSize])
    , mKey(std::move(key))
    , mReader(mSocket ? mSocket->GetSocket() : wxSOCKET_T(-1), kReadBufferSize, kSocketTimeoutMs)
{
    // Failures are only logged here; Entry checks the same conditions again and ends the session.
    if (!mRxBuffer || !mTxBuffer || !mReader.IsOk())
        LogError("Could not allocate memory for Rx/Tx buffers");
    // Registered before the thread runs, so Count includes sessions not yet started, and EndAll
    // can shut this socket down at once.
    SessionRegistry::Instance().Add(this, mSocket.get());
}

// Runs when the detached thread deletes itself after Entry; Remove wakes a waiting EndAll.
KestrelClient::~KestrelClient()
{
    CloseSocket();
    SessionRegistry::Instance().Remove(this);
}

bool KestrelClient::EndAllSessions(int timeoutMs)
{
    return SessionRegistry::Instance().EndAll(timeoutMs);
}

unsigned KestrelClient::GetSessionCount()
{
    return SessionRegistry::Instance().Count();
}

void KestrelClient::CloseSocket()
{
    // The registry may be shutting this socket down from another thread:
    // detach it there first, then destroy it here.
    SessionRegistry::Instance().ForgetSocket(this);
    // A second call finds mSocket already empty and destroys nothing.
    mSocket.reset();
}

wxThread::ExitCode KestrelClient::Entry()
{
    if (!mSocket || !mSocket->IsOk()) {
        LogError("Failed connection");
        CloseSocket();
        return 0;
    }
    if (!mRxBuffer || !mTxBuffer || !mReader.IsOk()) {
        CloseSocket();
        return 0;
    }
    LogMessage("Incoming connection");
    // Kept out of the main thread's event loop (see the server); reads return
    // as soon as some bytes have arrived and every transfer is bounded by the
    // session's timeout (SocketIo.h).
    mSocket->SetFlags(wxSOCKET_BLOCK);

    // Either way the session ends at the CloseSocket below.
    if (RunHandshake())
        ReceivePackets();
    CloseSocket();
    return 0;
}

bool KestrelClient::RunHandshake()
{
    // Only byte 1, the signal quality, is used.
    uint8_t greeting[2];
    if (!ReadExact(greeting, sizeof greeting)) {
        ReportSocketError("receiving RSSI");
        return false;
    }
    const int rssi = RssiToDbm(greeting[1]);

    uint8_t challenge[kChallengeSize];
    if (!BuildChallenge(challenge)) {
        LogError("Could not draw random bytes for the authentication challenge");
        return false;
    }
    // Taken before the write, so the round trip includes sending the challenge.
    const uint32_t sentAt = NowMs();
    if (!WriteExact(challenge, kChallengeSize)) {
        ReportSocketError("sending authentication challenge");
        return false;
    }

    uint8_t response[7];
    if (!ReadExact(response, sizeof response)) {
        ReportSocketError("receiving authentication data");
        return false;
    }
    // Unsigned subtraction keeps this right even if the millisecond counter wrapped in between.
    const uint32_t roundTrip = NowMs() - sentAt;

    // A null key fails here for every station; bytes 3 and 5 of the answer start the two codes
    // checked against the challenge parts at offsets 1 and 9.
    if (!mKey || !CheckAuthCodes(mKey->chars.data(), challenge + 1, challenge + 9, response + 3, response + 5)) {
        LogError("Failed authentication");
        return false;
    }

    // Big-endian: bytes 00 29 give station 41; station 0 is logged under the name Tarnwell.
    mStationId = static_cast<uint32_t>(response[1] << 8 | response[2]);
    if (mStationId != 0)
        LogMessage("Station %u authenticated (RTT = %u ms, RSSI = %d dBm)", mStationId, roundTrip, rssi);
    else
        LogMessage("Tarnwell authenticated (RTT = %u ms)", roundTrip);
    return true;
}

void KestrelClient::ReceivePackets()
{
    for (;;) {
        // Each batch is stored from the start of mRxBuffer.
        uint32_t writePos = 0;
        uint32_t dataPackets = 0;
        bool ack = false;

        for (;;) {
            uint8_t* const frame = mRxBuffer.get() + writePos;
            // Keeps ReadFrame's body, stored after the size byte, inside the buffer: at writePos
            // 99744 room is min(99999-99744, 255) = 255, so the last body byte lands at index
            // 99999.
            const uint8_t room = static_cast<uint8_t>(std::min<uint32_t>(kRxBufferSize - 1 - writePos, 255));
            // Timeout, closed peer, a length byte of 255 or a frame that does not complete within
            // room all end the session with no reply.
            if (!ReadFrame([this](uint8_t* byte) { return ReadByte(byte); }, frame + 1, frame, room)) {
                LogError("Error while receiving packets");
                return;
            }
            const uint8_t length = frame[0];
            const uint8_t* const body = frame + 1;
            // The length byte becomes the stored size in place: L = 5 gives S = 6, so stepping by
            // S from here reaches the next frame's size byte. ReadFrame never returns L = 255, so
            // S cannot wrap to 0.
            frame[0] = static_cast<uint8_t>(length + 1); // stored size S = L + 1
            const uint32_t frameEnd = writePos + length + 1;

            // Checked before the hang-up and flag tests, so any frame reaching this end stops the
            // session.
            if (frameEnd >= kMaxBatchEnd) {
                LogError("Error while receiving packets (buffer is too small)");
                return;
            }
            if (IsHangUp(length, body)) {
                if (mStationId != 0)
                    LogMessage("Station %u has disconnected", mStationId);
                else
                    LogMessage("Tarnwell has disconnected");
                return;
            }
            // A flag drops everything gathered so far; the next frame is stored at the buffer
            // start.
            if (length == 1 && body[0] == kFrameFlag) {
                writePos = 0;
                dataPackets = 0;
                continue;
            }
            if (body[0] == kDataPacket) {
                ++dataPackets;
                // Only data frames advance writePos; every other frame is overwritten by the next
                // batch.
                writePos = frameEnd;
                continue;
            }
            // A CRC frame is its type byte plus a big-endian CRC; any other type or length gets a
            // NACK.
            if (length == 3 && body[0] == kCrcPacket) {
                const uint16_t received = static_cast<uint16_t>(body[1] << 8 | body[2]);
                // Covers the stored data frames only, type bytes included, since writePos was not
                // moved past this CRC frame.
                if (StoredBatchCrc(mRxBuffer.get(), writePos) == received) {
                    if (mStationId != 0) {
                        if (dataPackets == 1)
                            LogMessage("Successfully received a data packet from station %u", mStationId);
                        else
                            LogMessage("Successfully received %u data packets from station %u", dataPackets,
                                       mStationId);
                    } else {
                        if (dataPackets == 1)
                            LogMessage("Successfully received a data packet from Tarnwell");
                        else
                            LogMessage("Successfully received %u data packets from Tarnwell", dataPackets);
                    }
                    // The station deletes what we acknowledge: only a batch the data
                    // writer has taken is acknowledged (it refuses lists once it is
                    // stopping or could not start).
                    ack = DataLogger::Log(DecodeDataPacket(mRxBuffer.get(), writePos));
                    if (!ack)
                        LogError("The data writer is not running: batch refused, the station keeps its data");
                } else {
                    LogError("Invalid CRC received");
                }
            } else {
                LogError("Corrupted CRC packet received");
            }
            // Every frame that is neither data nor flag closes the batch; ACK needs both a
            // matching CRC and a logger that took the list.
            break;
        }

        // A failed reply ends the session; otherwise the next batch starts over at position 0.
        if (!ReplyToBatch(ack))
            return;
    }
}

bool KestrelClient::ReplyToBatch(bool ack)
{
    std::memcpy(mTxBuffer.get(), ack ? kAckReply : kNackReply, 2);
    if (WriteExact(mTxBuffer.get(), 2))
        return true;
    LogError(ack ? "Error while sending back an ACK" : "Error while sending back a NACK");
    return false;
}

bool KestrelClient::ReadByte(uint8_t* byte)
{
    if (mReader.ReadByte(byte))
        return true;
    // Kept for ReportSocketError, which logs nothing when the peer merely closed.
    mLastError = mReader.GetLastError();
    return false;
}

bool KestrelClient::ReadExact(uint8_t* bytes, uint32_t count)
{
    // TCP may split a message over several reads: the reader waits for the rest.
    if (mReader.ReadExact(bytes, count))
        return true;
    mLastError = mReader.GetLastError();
    return false;
}

bool KestrelClient::WriteExact(const uint8_t* bytes, uint32_t count)
{
    // With no socket this fails without touching mLastError.
    return mSocket && WriteAll(mSocket->GetSocket(), bytes, count, kSocketTimeoutMs, &mLastError);
}

void KestrelClient::ReportSocketError(const char* operation)
{
    // wxSOCKET_NOERROR means the peer closed: nothing is logged, but the socket is still closed.
    if (mLastError != wxSOCKET_NOERROR)
        LogError("Error while %s (%s)", operation, SocketErrorText(mLastError));
    CloseSocket();
}
