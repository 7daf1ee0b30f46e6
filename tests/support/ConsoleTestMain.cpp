// main() of the display-free test programs. The toolkit and its sockets are
// set up once, on the main thread, with an active console event loop as the
// headless server has: sockets that wrongly register with that loop from
// other threads show up here as they would in production.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/apptrait.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/socket.h>

#include <memory>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();

    wxInitializer toolkit;
    if (!toolkit.IsOk() || !wxSocketBase::Initialize())
        return 2;
    std::unique_ptr<wxEventLoopBase> loop(wxAppConsole::GetInstance()->GetTraits()->CreateEventLoop());
    wxEventLoopBase::SetActive(loop.get());
    const int result = RUN_ALL_TESTS();
    wxEventLoopBase::SetActive(nullptr);
    wxSocketBase::Shutdown();
    return result;
}
