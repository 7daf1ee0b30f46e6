#pragma once

#include <wx/app.h>
#include <wx/snglinst.h>

#include <memory>

// The desktop application: start-up (single-instance guard, working
// directories, the --start= port, the clock question, configuration, the two
// writer threads, the main window) and shutdown in the reverse order.
class WinSvr : public wxApp
{
public:
    // False ends the program at once (OnExit is then not called).
    bool OnInit() override;
    int OnExit() override;

    // Asks the operator whether the computer's clock is right; true only for Yes.
    static bool ConfirmClockAccuracy();

private:
    // SIGTERM or SIGINT, handled from the event loop.
    static void OnStopSignal(int signal);

    std::unique_ptr<wxSingleInstanceChecker> mChecker;
};
