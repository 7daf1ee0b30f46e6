#pragma once

#include "link/LinkKey.h"
#include "link/SocketPtr.h"
#include "link/SocketReader.h"

#include <wx/thread.h>

#include <cstdint>
#include <memory>

// One station session on a detached thread of its own: handshake (greeting,
// challenge with the server clock, authentication), then the batch loop, until
// the station hangs up or the connection fails. The object deletes itself when
// the session ends.
class KestrelClient : public wxThread
{
public:
    // key may be null (no valid link key set): every authentication then fails.
    KestrelClient(SocketPtr<wxSocketBase> socket, std::shared_ptr<const LinkKey> key);
    ~KestrelClient() override;

    // Ends every running session (shuts its connection down) and waits, at most
    // timeoutMs, until all have gone, so that nothing logs to or hands measures
    // to writers that are about to stop. Called at shutdown, after the listening
    // server is gone. False when some session outlived the wait.
    static bool EndAllSessions(int timeoutMs = 10000);
    // Number of sessions alive now.
    static unsigned GetSessionCount();

protected:
    ExitCode Entry() override;

private:
    bool RunHandshake();
    void ReceivePackets();

    bool ReadExact(uint8_t* bytes, uint32_t count);
    bool WriteExact(const uint8_t* bytes, uint32_t count);
    bool ReadByte(uint8_t* byte);
    void ReportSocketError(const char* operation);
    void CloseSocket();
    bool ReplyToBatch(bool ack);

    SocketPtr<wxSocketBase> mSocket;
    uint32_t mStationId = 0;
    std::unique_ptr<uint8_t[]> mRxBuffer;
    std::unique_ptr<uint8_t[]> mTxBuffer;
    std::shared_ptr<const LinkKey> mKey;
    // Error of the last failed transfer, wxSOCKET_NOERROR when it merely ended short.
    wxSocketError mLastError = wxSOCKET_NOERROR;
    // Frames are taken byte by byte from what one socket read brought in.
    SocketReader mReader;
};
