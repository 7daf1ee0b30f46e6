#pragma once

class wxApp;

// The body of every GUI test program's main(): makes app the toolkit's
// application, initialises the toolkit (a display is needed) and runs the
// tests outside the main loop. Toolkit assertions become test failures, and a
// modal dialog that no test expected is answered Cancel and reported, so that
// a test never hangs on one. Takes app's ownership.
int RunGuiTests(int argc, char** argv, wxApp* app);

// While an instance lives, modal dialogs that no test expectation answers are
// really shown (for a screenshot of one).
class AllowRealDialogs
{
public:
    AllowRealDialogs();
    ~AllowRealDialogs();
    AllowRealDialogs(const AllowRealDialogs&) = delete;
    AllowRealDialogs& operator=(const AllowRealDialogs&) = delete;
};
