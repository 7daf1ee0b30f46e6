#pragma once

#include "Common/src/lib/LogCapture.h"
#include "tests/support/TempWorkDir.h"

#include <gtest/gtest.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include <ctime>
#include <string>
#include <vector>

class MainDlg;

// A private working directory (with the pictures) that is also the home
// directory, where the single-instance lock lives.
class StartupFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // WinSvr's OnInit with this command line (without the program's name).
    bool Start(const std::vector<std::string>& arguments);
    // Closes the main window as the operator would (stopping a running
    // server first), then WinSvr's OnExit.
    int Exit();
    static MainDlg* MainWindow();
    void CloseMainWindow();

    TempWorkDir mDir;
    LogCapture mLog;

private:
    std::string mHome;
    bool mStarted = false;
};

// Answers the clock question, checking that it shows the time of the call as
// ctime() writes it.
class ClockQuestionAnswer : public wxExpectModalBase<wxMessageDialog, ClockQuestionAnswer>
{
public:
    explicit ClockQuestionAnswer(int button);

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;

private:
    std::time_t mNotBefore;
    int mButton;
};

const char* const kSecondCopyQuestion =
    "Another instance of the server is already running.\nDo you really want to start a new one?";
const char* const kNoDirectoriesError =
    "Unable to create the needed directories.\nPlease check permissions and disk space.";
