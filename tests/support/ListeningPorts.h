#pragma once

#include "tests/support/FreePort.h"

#include <cstdint>

// True when a TCP connection to the port on the loopback address is accepted
// by a listening socket.
bool CanConnect(uint16_t port);

// Keeps a port busy with a listening socket of its own, so that a server
// cannot open it, until Release() or destruction.
class BusyPort
{
public:
    BusyPort();
    ~BusyPort();
    BusyPort(const BusyPort&) = delete;
    BusyPort& operator=(const BusyPort&) = delete;

    uint16_t GetPort() const { return mPort; }
    void Release();

private:
    int mSocket = -1;
    uint16_t mPort = 0;
};
