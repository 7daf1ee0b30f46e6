/*
 * Speaks the station's side of the link over one TCP socket: Connect opens it, Handshake sends the
 * greeting, reads the challenge into mChallenge and answers it, then SendBatch and ReadReply
 * exchange batches until SendHangUp and WaitForClose end the call. SendAuthResponse needs a
 * challenge read before it, since its codes come from mChallenge. Sends go through SendRaw and
 * reads through ReadExact, except WaitForClose, which drains on its own; all act on mFd, which is
 * -1 while no socket is open.
 */
#include "tools/station/StationClient.h"

#include "link/AuthCodes.h"
#include "link/Crc16.h"
#include "link/Frame.h"
#include "link/StoredBatch.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

StationClient::~StationClient()
{
    Close();
}

bool StationClient::Connect(const std::string& host, uint16_t port, int timeoutMs)
{
    // Any earlier socket is dropped first, so a failed Connect leaves the client closed rather
    // than still on the old connection.
    Close();
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    // Only the first address found is tried.
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        return false;

    // Non-blocking so that the connect can be bounded by timeoutMs through poll instead of waiting
    // for the kernel's own connect timeout.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    bool connected = false;
    if (fd >= 0) {
        if (::connect(fd, found->ai_addr, found->ai_addrlen) == 0) {
            connected = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            int error = 0;
            socklen_t length = sizeof error;
            // The socket turns writable both on success and on failure, and SO_ERROR tells the two
            // apart; a timeout (poll returning 0) or any error leaves connected false.
            connected = ::poll(&p, 1, timeoutMs) == 1 && getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 &&
                        error == 0;
        }
    }
    // Freed only here because connect above reads found->ai_addr.
    freeaddrinfo(found);
    if (!connected) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // With nothing listening on a local port, the kernel may pick that very
    // port as the source and connect the socket to itself: that is no server.
    sockaddr_in local{};
    sockaddr_in peer{};
    socklen_t localLength = sizeof local;
    socklen_t peerLength = sizeof peer;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) == 0 &&
        ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) == 0 && local.sin_port == peer.sin_port &&
        local.sin_addr.s_addr == peer.sin_addr.s_addr) {
        ::close(fd);
        return false;
    }
    // Back to blocking; every wait below is bounded by poll.
    ::fcntl(fd, F_SETFL, 0);
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    mFd = fd;
    return true;
}

void StationClient::Close()
{
    if (mFd >= 0)
        ::close(mFd);
    // Reset even when already closed, so Close can be called any number of times, as Connect and
    // the destructor do.
    mFd = -1;
}

bool StationClient::SendRaw(const Bytes& bytes)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a connection the peer has closed into an error return
        // instead of a SIGPIPE that would end the process; send may take only part of the bytes,
        // hence the loop.
        const ssize_t n = ::send(mFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero bytes taken counts as failure, which also keeps the loop from spinning.
        if (n <= 0)
            return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool StationClient::ReadExact(uint8_t* bytes, size_t count, int timeoutMs)
{
    size_t got = 0;
    while (got < count) {
        pollfd p{mFd, POLLIN, 0};
        // timeoutMs bounds each wait for more bytes, not the whole read, so a peer that trickles
        // bytes can keep it going longer; an interrupted poll starts again with the full timeout.
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        const ssize_t n = ::recv(mFd, bytes + got, count - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // recv returning 0 means the peer closed the connection before count bytes came.
        if (n <= 0)
            return false;
        got += static_cast<size_t>(n);
    }
    return true;
}

bool StationClient::WaitForClose(int timeoutMs)
{
    // Whatever the server still sends before closing is read and dropped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    uint8_t scratch[256];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // The time left is recomputed each pass, so a server that keeps sending cannot stretch the
        // wait past the deadline.
        if (left.count() <= 0)
            return false;
        pollfd p{mFd, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) <= 0)
            return false;
        const ssize_t n = ::recv(mFd, scratch, sizeof scratch, 0);
        // An orderly close (0) and a receive error both count as the connection being gone.
        if (n <= 0)
            return true;
    }
}

bool StationClient::SendGreeting(uint8_t signalQuality)
{
    return SendRaw({0x00, signalQuality});
}

bool StationClient::ReadChallenge(int timeoutMs)
{
    // All 25 bytes are read into mChallenge even when the first byte is not 24, in which case the
    // result is false.
    return ReadExact(mChallenge, sizeof mChallenge, timeoutMs) && mChallenge[0] == 24;
}

bool StationClient::SendAuthResponse(uint16_t stationId, const LinkKey& key)
{
    // The two codes come from the key and the challenge bytes starting at offsets 1 and 9.
    const uint16_t code1 = ComputeAuthCode(key.chars.data(), mChallenge + 1);
    const uint16_t code2 = ComputeAuthCode(key.chars.data(), mChallenge + 9);
    // Each 16-bit field goes high byte first: station ID 0x1234 is sent as 12 34.
    return SendRaw({0x00, static_cast<uint8_t>(stationId >> 8), static_cast<uint8_t>(stationId),
                    static_cast<uint8_t>(code1 >> 8), static_cast<uint8_t>(code1), static_cast<uint8_t>(code2 >> 8),
                    static_cast<uint8_t>(code2)});
}

bool StationClient::Handshake(uint16_t stationId, uint8_t signalQuality, const LinkKey& key, int timeoutMs)
{
    // Stops at the first step that fails, so a failed ReadChallenge sends no response.
    return SendGreeting(signalQuality) && ReadChallenge(timeoutMs) && SendAuthResponse(stationId, key);
}

StationClient::Bytes StationClient::EncodeFrame(const Bytes& body)
{
    Bytes frame;
    // At worst every byte, the length byte included, is escaped into two, so body.size() * 2 + 2
    // never needs a reallocation.
    frame.reserve(body.size() * 2 + 2);
    auto put = [&frame](uint8_t byte) {
        if (byte == kFrameFlag || byte == kFrameEscape) {
            frame.push_back(kFrameEscape);
            frame.push_back(static_cast<uint8_t>(byte ^ 0x20));
        } else {
            frame.push_back(byte);
        }
    };
    // The length byte is body.size() cast to 8 bits and is escaped like any body byte.
    put(static_cast<uint8_t>(body.size()));
    for (uint8_t byte : body)
        put(byte);
    return frame;
}

StationClient::Bytes StationClient::EncodeBatch(const std::vector<Bytes>& dataPacketBodies, bool leadingFlag)
{
    Bytes batch;
    // No flag goes between or after frames; only this optional one opens the batch.
    if (leadingFlag)
        batch.push_back(kFrameFlag);
    uint16_t crc = 0;
    for (const Bytes& body : dataPacketBodies) {
        const Bytes frame = EncodeFrame(body);
        batch.insert(batch.end(), frame.begin(), frame.end());
        for (uint8_t byte : body)
            crc = Crc16Update(crc, byte);
    }
    // The CRC packet is a frame of its own, body [0x01][crc hi][crc lo].
    const Bytes crcFrame = EncodeFrame({0x01, static_cast<uint8_t>(crc >> 8), static_cast<uint8_t>(crc)});
    batch.insert(batch.end(), crcFrame.begin(), crcFrame.end());
    return batch;
}

bool StationClient::SendBatch(const std::vector<Bytes>& dataPacketBodies, bool leadingFlag)
{
    return SendRaw(EncodeBatch(dataPacketBodies, leadingFlag));
}

bool StationClient::SendHangUp()
{
    // Three '+' characters, the hang-up sequence.
    return SendRaw({0x2B, 0x2B, 0x2B});
}

StationClient::Reply StationClient::ReadReply(int timeoutMs)
{
    uint8_t reply[2];
    // None covers both a timeout and a closed connection; Other is any two bytes that match
    // neither reply.
    if (!ReadExact(reply, sizeof reply, timeoutMs))
        return Reply::None;
    if (std::memcmp(reply, kAckReply, sizeof reply) == 0)
        return Reply::Ack;
    if (std::memcmp(reply, kNackReply, sizeof reply) == 0)
        return Reply::Nack;
    return Reply::Other;
}
