#include "link/KestrelServer.h"

#include "Common/src/lib/Log.h"
#include "link/KestrelClient.h"

#include <new>

namespace {

// A stop request is seen within this time, and a station waits no longer than
// it to be accepted only when the accept wait itself is slow to return.
constexpr long kAcceptWaitMs = 500;

} // namespace

KestrelServer::KestrelServer(uint32_t port)
    : wxThread(wxTHREAD_JOINABLE)
    , mPort(port)
{
    // The socket takes a 16-bit port: a larger number is refused rather than
    // silently truncated to some other port.
    if (port > 65535)
        return;

    wxIPV4address address;
    if (!address.AnyAddress() || !address.Service(static_cast<unsigned short>(port))) {
        LogError("Unable to set the port of the socket server");
        return;
    }
    // Address reuse before the bind lets a restart re-open the port at once,
    // even while connections of the previous server are still closing.
    // wxSOCKET_BLOCK keeps this socket, and the connections it accepts (they
    // inherit its flags), out of the main thread's event loop: they are used
    // from worker threads only, and the toolkit's event registration is not
    // thread-safe. It changes nothing in how reads and writes return.
    mSocket.reset(new (std::nothrow) wxSocketServer(address, wxSOCKET_REUSEADDR | wxSOCKET_BLOCK));
    if (!mSocket)
        LogError("Could not allocate memory to create the server");
}

KestrelServer::~KestrelServer()
{
    // Never leave an accept thread running on a deleted object.
    Stop();
}

bool KestrelServer::IsListening() const
{
    return mSocket && mSocket->IsOk();
}

uint16_t KestrelServer::GetBoundPort() const
{
    wxIPV4address local;
    if (!IsListening() || !mSocket->GetLocal(local))
        return 0;
    return local.Service();
}

void KestrelServer::Start()
{
    std::optional<LinkKey> key = LoadLinkKey();
    if (key)
        mKey = std::make_shared<const LinkKey>(*key);
    mRunning = true;
    mStarted = Run() == wxTHREAD_NO_ERROR;
    if (!mStarted) {
        mRunning = false;
        LogError("Could not start the server thread");
    }
}

void KestrelServer::Stop()
{
    mRunning = false;
    // A joinable thread is always waited for, also when it has already ended,
    // so that its resources go with it.
    if (mStarted) {
        Wait(wxTHREAD_WAIT_YIELD);
        mStarted = false;
    }
}

wxThread::ExitCode KestrelServer::Entry()
{
    LogMessage("Server is now listening on port %u", mPort);
    while (mRunning) {
        if (!mSocket->WaitForAccept(0, kAcceptWaitMs))
            continue;
        wxSocketBase* accepted = mSocket->Accept(false);
        if (accepted)
            StartSession(accepted);
    }
    mSocket.reset();
    LogMessage("Server is now stoppped");
    return 0;
}

void KestrelServer::StartSession(wxSocketBase* accepted)
{
    SocketPtr<wxSocketBase> socket(accepted);
    LogDebug("A connection has been accepted");
    KestrelClient* client = new (std::nothrow) KestrelClient(std::move(socket), mKey);
    if (!client) {
        LogError("Could not allocate memory for a new client");
        return;
    }
    // A detached thread deletes itself only once it has run.
    if (client->Run() != wxTHREAD_NO_ERROR) {
        LogError("Could not start a session for a new client");
        delete client;
    }
}
