#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

// The least a station server can do with the same bytes: the handshake
// (greeting, challenge, response, without checking the codes), then frames
// read with bulk reads, un-escaped, each batch's CRC checked and answered with
// ACK or NACK, nothing decoded and nothing written. The service's figures are
// measured against it. One thread per connection, as the service has.
class BaselineServer
{
public:
    BaselineServer() = default;
    ~BaselineServer();
    BaselineServer(const BaselineServer&) = delete;
    BaselineServer& operator=(const BaselineServer&) = delete;

    // Listens on 127.0.0.1 at the port (0: any free port) and starts
    // accepting. False when the socket cannot be set up.
    bool Start(uint16_t port = 0);
    uint16_t GetPort() const { return mPort; }
    // Stops accepting, cuts the connections still open and waits for them.
    void Stop();

    uint64_t GetAcks() const { return mAcks; }
    uint64_t GetNacks() const { return mNacks; }

private:
    void AcceptLoop();
    void Serve(int fd);
    void Forget(int fd);

    int mListenFd = -1;
    uint16_t mPort = 0;
    std::atomic<bool> mRunning{false};
    std::thread mAcceptThread;
    std::mutex mMutex; // guards the two lists below
    std::vector<std::thread> mSessions;
    std::vector<int> mOpenFds;
    std::atomic<uint64_t> mAcks{0};
    std::atomic<uint64_t> mNacks{0};
};
