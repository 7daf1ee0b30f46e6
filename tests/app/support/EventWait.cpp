#include "app/support/EventWait.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/time.h>
#include <wx/utils.h>

namespace {

void DispatchSome()
{
    // The console application's interface: this helper also serves programs
    // without a display, which do not link the GUI application class.
    wxAppConsole* app = wxAppConsole::GetInstance();
    // A console loop only fires its timers from Dispatch; the GUI toolkit's
    // Yield handles everything pending, timers included.
    if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
        loop->DispatchTimeout(10);
    else
        app->Yield(true);
    app->ProcessPendingEvents();
    app->ProcessIdle();
}

} // namespace

bool RunEventsUntil(const std::function<bool()>& done, int timeoutMs)
{
    const wxLongLong deadline = wxGetLocalTimeMillis() + timeoutMs;
    while (!done()) {
        if (wxGetLocalTimeMillis() >= deadline)
            return done();
        DispatchSome();
        wxMilliSleep(2);
    }
    return true;
}

void RunEventsFor(int ms)
{
    RunEventsUntil([] { return false; }, ms);
}
