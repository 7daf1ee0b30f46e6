/*
 * Turns a socket error code into text by a linear scan of a fixed table. A code missing from the
 * table, wxSOCKET_NOERROR included, gives "Unknown error".
 */
#include "link/SocketErrorText.h"

namespace {

struct ErrorText
{
    wxSocketError code;
    const char* text;
};

const ErrorText kErrorTexts[] = {
    {wxSOCKET_INVOP, "Invalid operation"},
    {wxSOCKET_IOERR, "I/O error"},
    {wxSOCKET_INVADDR, "Invalid address"},
    {wxSOCKET_INVSOCK, "Invalid socket"},
    {wxSOCKET_NOHOST, "No corresponding host"},
    {wxSOCKET_INVPORT, "Invalid port"},
    {wxSOCKET_WOULDBLOCK, "Operation would block"},
    {wxSOCKET_TIMEDOUT, "Timed out"},
    {wxSOCKET_MEMERR, "Memory error"},
};

} // namespace

const char* SocketErrorText(wxSocketError error)
{
    for (const ErrorText& entry : kErrorTexts)
        if (entry.code == error)
            return entry.text;
    return "Unknown error";
}
