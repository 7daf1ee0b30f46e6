// The service tests run the real listening server and sessions in this
// process; the toolkit and its sockets are set up once, on the main thread.
#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/socket.h>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    wxInitializer toolkit;
    if (!toolkit.IsOk() || !wxSocketBase::Initialize())
        return 2;
    const int result = RUN_ALL_TESTS();
    wxSocketBase::Shutdown();
    return result;
}
