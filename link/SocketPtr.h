#pragma once

#include <wx/socket.h>

#include <memory>

// Sockets are released through Destroy(), which closes them first and is the
// toolkit's safe way to delete one from any thread.
struct SocketDestroyer
{
    void operator()(wxSocketBase* socket) const
    {
        if (socket)
            socket->Destroy();
    }
};

template <typename Socket>
using SocketPtr = std::unique_ptr<Socket, SocketDestroyer>;
