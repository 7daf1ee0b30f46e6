#include "gui/support/GuiTestMain.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

bool gRealDialogsAllowed = false;

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    const std::string where(file.utf8_str());
    ADD_FAILURE_AT(where.c_str(), line) << "toolkit assertion in " << func.utf8_str() << ": " << cond.utf8_str()
                                        << " " << msg.utf8_str();
}

// Registered before any test's expectations, so it sees only the dialogs that
// none of them answered.
class UnexpectedDialogs : public wxModalDialogHook
{
protected:
    int Enter(wxDialog* dialog) override
    {
        if (gRealDialogsAllowed)
            return wxID_NONE;
        ADD_FAILURE() << "unexpected modal dialog \"" << dialog->GetTitle().utf8_str() << "\"";
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

// On a display shared by tests running side by side, the toolkit now and
// then fails to initialise (seen as "Unable to initialize GTK+" on Xvfb under
// a parallel ctest). It cannot be initialised a second time in one process,
// so the program starts itself afresh, a few times at most.
constexpr const char* kAttemptVariable = "NORVANE_GUI_TEST_ATTEMPT";
constexpr int kMaxAttempts = 5;

void StartAfresh(const std::vector<std::string>& arguments)
{
    const char* previous = std::getenv(kAttemptVariable);
    const int attempt = previous ? std::atoi(previous) + 1 : 2;
    if (attempt > kMaxAttempts)
        return;
    std::fprintf(stderr, "toolkit not initialised; starting again (attempt %d)\n", attempt);
    setenv(kAttemptVariable, std::to_string(attempt).c_str(), 1);
    wxMilliSleep(300);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv("/proc/self/exe", argv.data());
}

} // namespace

AllowRealDialogs::AllowRealDialogs()
{
    gRealDialogsAllowed = true;
}

AllowRealDialogs::~AllowRealDialogs()
{
    gRealDialogsAllowed = false;
}

int RunGuiTests(int argc, char** argv, wxApp* app)
{
    const std::vector<std::string> arguments(argv, argv + argc);
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests (ctest does it to discover them) needs no display.
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // The toolkit's own messages go to the test's output, not to a box.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxApp::SetInstance(app);
    if (!wxEntryStart(argc, argv)) {
        StartAfresh(arguments);
        std::fprintf(stderr, "cannot initialise the toolkit (is DISPLAY set?)\n");
        return 2;
    }
    wxSetAssertHandler(FailOnAssert);
    wxTheApp->SetExitOnFrameDelete(false);
    wxImage::AddHandler(new wxPNGHandler);

    UnexpectedDialogs unexpected;
    unexpected.Register();
    const int result = RUN_ALL_TESTS();
    unexpected.Unregister();

    wxEntryCleanup();
    return result;
}
