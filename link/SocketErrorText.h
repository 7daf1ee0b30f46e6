#pragma once

#include <wx/socket.h>

// The text of a socket error code for "Error while %s (%s)".
const char* SocketErrorText(wxSocketError error);
