#pragma once

#include "link/LinkKey.h"

#include <cstdint>
#include <string>
#include <vector>

// The station's side of the link, over a plain blocking TCP socket: what a
// real station's modem sends and expects. Used by the station simulator, the
// end-to-end tests and the load benchmark.
class StationClient
{
public:
    using Bytes = std::vector<uint8_t>;

    enum class Reply { Ack, Nack, Other, None };

    StationClient() = default;
    ~StationClient();
    StationClient(const StationClient&) = delete;
    StationClient& operator=(const StationClient&) = delete;

    bool Connect(const std::string& host, uint16_t port, int timeoutMs = 5000);
    void Close();
    bool IsConnected() const { return mFd >= 0; }

    // Greeting [0][signal quality], then reads the 25-byte challenge into
    // mChallenge and answers it with the station ID and the two codes.
    bool Handshake(uint16_t stationId, uint8_t signalQuality, const LinkKey& key, int timeoutMs = 5000);

    bool SendGreeting(uint8_t signalQuality);
    bool ReadChallenge(int timeoutMs);
    // Response [0][id hi][id lo][code 1][code 2] for the challenge last read.
    bool SendAuthResponse(uint16_t stationId, const LinkKey& key);

    // One batch: each data packet body (type byte 0 first) as a frame, then the
    // CRC packet over those bodies. Starts with a flag when asked, as stations
    // do to resynchronise.
    bool SendBatch(const std::vector<Bytes>& dataPacketBodies, bool leadingFlag = true);
    bool SendHangUp();
    bool SendRaw(const Bytes& bytes);

    // Waits for the 2-byte reply to a batch.
    Reply ReadReply(int timeoutMs);
    // Reads exactly count bytes; false on timeout or a closed connection.
    bool ReadExact(uint8_t* bytes, size_t count, int timeoutMs);
    // True when the server closes the connection within timeoutMs; bytes it
    // sends before that are dropped.
    bool WaitForClose(int timeoutMs);

    const uint8_t* GetChallenge() const { return mChallenge; }

    // Byte-stuffed frame: [L][body], 7E and 7D escaped wherever they occur.
    static Bytes EncodeFrame(const Bytes& body);
    // The frames of a whole batch, CRC packet included.
    static Bytes EncodeBatch(const std::vector<Bytes>& dataPacketBodies, bool leadingFlag = true);

private:
    int mFd = -1;
    uint8_t mChallenge[25] = {};
};
