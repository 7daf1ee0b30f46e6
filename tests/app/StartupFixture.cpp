/*
 * Implements the start-up fixture. SetUp points HOME at a temporary work directory so that the
 * single-instance lock stays private to the test. Start builds a command line and calls WinSvr's
 * own OnInit directly. Exit and TearDown close the main window through the event loop before
 * calling OnExit. ClockQuestionAnswer checks the clock dialog's caption, style and text against
 * every second in which it could have been built.
 */
#include "app/StartupFixture.h"

#include "app/WinSvr.h"
#include "app/support/EventWait.h"
#include "app/support/ProgramImages.h"
#include "gui/MainDlg.h"
#include "gui/support/ClickButton.h"

#include <wx/config.h>
#include <wx/weakref.h>

#include <stdlib.h>

#include <cstdio>

namespace {

// ctime()'s form, "Mon Dec 14 13:26:24 2026", written out independently of it.
std::string CtimeText(std::time_t time)
{
    static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Local time, matching the time zone that ctime uses.
    std::tm local{};
    localtime_r(&time, &local);
    char text[64];
    // %2d pads a single-digit day with a blank, as in "Dec  4".
    std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:%02d %d", kDays[local.tm_wday], kMonths[local.tm_mon],
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
    return text;
}

std::string ClockQuestion(std::time_t time)
{
    return "Clock Accuracy.\n\nStations retrieve the current time when connecting to this server.\n"
           "It is therefore crucial to ensure that the clock of this computer\n"
           "is precisely set, and that it does not drift while this server is\n"
           "running. The current time is:\n\n"
           + CtimeText(time) + "\n\nIs this correct?";
}

// The application object is the test program's WinSvr subclass.
WinSvr& App()
{
    return *static_cast<WinSvr*>(wxTheApp);
}

} // namespace

void StartupFixture::SetUp()
{
    LinkProgramImages();
    // The old HOME is restored in TearDown; if it was unset, mHome stays empty and HOME is set to
    // an empty string there.
    if (const char* home = getenv("HOME"))
        mHome = home;
    setenv("HOME", mDir.GetPath().c_str(), 1);
}

void StartupFixture::TearDown()
{
    if (mStarted)
        Exit();
    CloseMainWindow();
    // Detaches and deletes the global config this run created, so the next test does not inherit
    // it.
    delete wxConfigBase::Set(nullptr);
    setenv("HOME", mHome.c_str(), 1);
}

bool StartupFixture::Start(const std::vector<std::string>& arguments)
{
    // The program name goes first, as argv[0]; the other pointers point into arguments.
    std::vector<const char*> line{"norvane-server"};
    for (const std::string& argument : arguments)
        line.push_back(argument.c_str());
    App().argc = static_cast<int>(line.size());
    App().argv.Init(App().argc, const_cast<char**>(line.data()));
    // The qualified call bypasses the test application's OnInit, which does nothing.
    mStarted = App().WinSvr::OnInit();
    return mStarted;
}

int StartupFixture::Exit()
{
    CloseMainWindow();
    mStarted = false;
    return App().WinSvr::OnExit();
}

MainDlg* StartupFixture::MainWindow()
{
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* main = dynamic_cast<MainDlg*>(window))
            return main;
    return nullptr;
}

void StartupFixture::CloseMainWindow()
{
    MainDlg* window = MainWindow();
    if (!window)
        return;
    // Stops a running server first through the window's own button, as an operator would.
    if (window->GetSupervisor().HasServer())
        ClickButton(window, MainDlg::ID_STOP_SERVER);
    // The window is deleted later by the event loop; the weak reference turns null once that has
    // happened.
    wxWeakRef<MainDlg> closing(window);
    window->Destroy();
    EXPECT_TRUE(RunEventsUntil([&] { return !closing; }, 5000));
}

ClockQuestionAnswer::ClockQuestionAnswer(int button)
    : mNotBefore(std::time(nullptr))
    , mButton(button)
{
}

int ClockQuestionAnswer::OnInvoked(wxMessageDialog* dialog) const
{
    EXPECT_EQ(dialog->GetCaption(), "Norvane Data Server");
    EXPECT_EQ(dialog->GetMessageDialogStyle() & (wxYES_NO | wxOK | wxCANCEL | wxICON_MASK), 1034);
    const std::string shown(dialog->GetMessage().utf8_str());
    bool matches = false;
    // The dialog's time was taken between construction and now, so each second in that span is
    // tried. For example, built at T and shown at T+1, it tries T and T+1.
    for (std::time_t t = mNotBefore; t <= std::time(nullptr) && !matches; ++t)
        matches = shown == ClockQuestion(t);
    EXPECT_TRUE(matches) << shown;
    return mButton;
}
