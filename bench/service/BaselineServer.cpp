/*
 * Runs the baseline station server. Start binds a loopback listener and starts AcceptLoop on its
 * own thread, which starts one Serve thread per accepted connection. Each session reads the
 * greeting, sends a challenge and reads the response, then reads frames: it folds data frames into
 * a running CRC and answers each check frame with ACK or NACK. The accept thread, the sessions and
 * Stop share mOpenFds and mSessions under mMutex. Forget takes a descriptor out of mOpenFds and
 * closes it under the same lock, so Stop only shuts down descriptors that are still listed.
 */
#include "bench/service/BaselineServer.h"

#include "link/SocketIo.h"
#include "link/SocketReader.h"
#include "link/StoredBatch.h"
#include "link/Challenge.h"
#include "link/Crc16.h"
#include "link/Frame.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace {

constexpr int kSessionTimeoutMs = 15000;
constexpr std::size_t kGreetingSize = 2;
constexpr std::size_t kResponseSize = 7;

} // namespace

BaselineServer::~BaselineServer()
{
    // Stop returns at once when the server never started or was already stopped, so destroying the
    // server is harmless in either case.
    Stop();
}

bool BaselineServer::Start(uint16_t port)
{
    mListenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (mListenFd < 0)
        return false;
    const int one = 1;
    ::setsockopt(mListenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    if (::bind(mListenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(mListenFd, SOMAXCONN) != 0 ||
        ::getsockname(mListenFd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(mListenFd);
        mListenFd = -1;
        return false;
    }
    mPort = ntohs(address.sin_port);
    mRunning = true;
    mAcceptThread = std::thread(&BaselineServer::AcceptLoop, this);
    return true;
}

void BaselineServer::Stop()
{
    // exchange lets only the first caller go on, so an explicit Stop followed by the destructor
    // joins the threads once.
    if (!mRunning.exchange(false))
        return;
    // The accept thread is joined before the swap below, so no session can be added to mSessions
    // after the list has been taken.
    mAcceptThread.join();
    ::close(mListenFd);
    mListenFd = -1;

    std::vector<std::thread> sessions;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // shutdown rather than close wakes sessions blocked in reads or writes; each session then
        // closes its own descriptor through Forget.
        for (int fd : mOpenFds)
            ::shutdown(fd, SHUT_RDWR);
        sessions.swap(mSessions);
    }
    for (std::thread& session : sessions)
        session.join();
}

void BaselineServer::AcceptLoop()
{
    while (mRunning) {
        pollfd p{mListenFd, POLLIN, 0};
        // The 100 ms timeout bounds how long Stop waits for this loop to see mRunning turn false.
        if (::poll(&p, 1, 100) <= 0)
            continue;
        const int fd = ::accept4(mListenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(mMutex);
        mOpenFds.push_back(fd);
        mSessions.emplace_back(&BaselineServer::Serve, this, fd);
    }
}

void BaselineServer::Forget(int fd)
{
    std::lock_guard<std::mutex> lock(mMutex);
    mOpenFds.erase(std::remove(mOpenFds.begin(), mOpenFds.end(), fd), mOpenFds.end());
    ::close(fd);
}

void BaselineServer::Serve(int fd)
{
    SocketReader reader(fd, 65536, kSessionTimeoutMs);
    wxSocketError error = wxSOCKET_NOERROR;
    uint8_t greeting[kGreetingSize];
    uint8_t challenge[kChallengeSize];
    uint8_t response[kResponseSize];
    if (!reader.ReadExact(greeting, sizeof greeting) || !BuildChallenge(challenge) ||
        !WriteAll(fd, challenge, sizeof challenge, kSessionTimeoutMs, &error) || !reader.ReadExact(response, sizeof response)) {
        Forget(fd);
        return;
    }

    auto readByte = [&reader](uint8_t* byte) { return reader.ReadByte(byte); };
    uint8_t body[255];
    uint8_t length = 0;
    uint16_t crc = 0;
    while (ReadFrame(readByte, body, &length, sizeof body)) {
        // A body holding only the flag byte starts a new batch, so the running CRC is reset.
        if (length == 1 && body[0] == kFrameFlag) {
            crc = 0;
            continue;
        }
        if (IsHangUp(length, body))
            break;
        if (body[0] == 0) {
            for (unsigned i = 0; i < length; ++i)
                crc = Crc16Update(crc, body[i]);
            continue;
        }
        // The check frame must be three bytes: 1, then the CRC's high byte, then its low byte. For
        // example, a CRC of 0x1234 needs 1, 0x12, 0x34.
        const bool good = length == 3 && body[0] == 1 && body[1] == (crc >> 8) && body[2] == (crc & 0xFF);
        ++(good ? mAcks : mNacks);
        crc = 0;
        if (!WriteAll(fd, good ? kAckReply : kNackReply, 2, kSessionTimeoutMs, &error))
            break;
    }
    Forget(fd);
}
