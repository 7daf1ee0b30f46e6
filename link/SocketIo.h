#pragma once

#include <wx/socket.h>

#include <cstddef>
#include <cstdint>

// Reads and writes on a connected socket's descriptor, each bounded by a
// timeout. The sessions use these instead of the toolkit's own Read/Write:
// sockets used from worker threads must be kept out of the main thread's event
// loop (wxSOCKET_BLOCK), and in that mode the toolkit's reads wait for ever.
// Failures are told with the toolkit's error codes, so messages stay the same.

// Reads whatever has arrived, up to capacity bytes, waiting at most timeoutMs
// for the first. Returns the count; 0 when nothing came, with *error set to
// wxSOCKET_TIMEDOUT or wxSOCKET_IOERR, or to wxSOCKET_NOERROR when the peer
// closed the connection.
std::size_t ReadAvailable(wxSOCKET_T fd, uint8_t* buffer, std::size_t capacity, int timeoutMs, wxSocketError* error);

// Writes every byte, waiting at most timeoutMs each time the socket has no room.
bool WriteAll(wxSOCKET_T fd, const uint8_t* bytes, std::size_t count, int timeoutMs, wxSocketError* error);
