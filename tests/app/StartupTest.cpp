/*
 * Drives the whole program start-up through StartupFixture. It covers the choice between a
 * command-line port and the clock question, the question about a second running copy, failure to
 * create directories, keeping existing directories, settings carried across two runs, and the
 * settings file's permissions. Each wxTEST_DIALOG call expects exactly the listed dialogs in order
 * and answers them; any other dialog fails the test.
 */
#include "app/StartupFixture.h"

#include "tests/support/ListeningPorts.h"
#include "gui/MainDlg.h"
#include "gui/support/ClickButton.h"
#include "gui/support/DialogAnswers.h"

#include <wx/app.h>
#include <wx/config.h>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Startup = StartupFixture;

// Replaces only the first occurrence; the two-argument case goes through it once per argument.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// --- The command line --------------------------------------------------------------

struct CommandLineCase
{
    const char* why;
    std::vector<std::string> arguments; // {port}: a port the test keeps busy
    bool clockAsked;
};

const CommandLineCase kCommandLineCases[] = {
    {"a port: no question, the window starts on it", {"--start={port}"}, false},
    {"digits followed by letters: the digits", {"--start={port}ab"}, false},
    {"a blank after the equals sign", {"--start= {port}"}, false},
    {"port 0: the operator chooses", {"--start=0"}, true},
    {"no number", {"--start="}, true},
    {"no digits", {"--start=abc"}, true},
    {"a second argument", {"--start={port}", "--start={port}"}, true},
    {"the prefix in upper case", {"--START={port}"}, true},
    {"no argument", {}, true},
};

void PrintTo(const CommandLineCase& c, std::ostream* out)
{
    *out << c.why;
}

class CommandLine : public StartupFixture, public ::testing::WithParamInterface<CommandLineCase>
{
};

TEST_P(CommandLine, DecidesBetweenThePortAndTheClockQuestion)
{
    const CommandLineCase& c = GetParam();
    // Busy, so that the window retries it rather than really serving on it.
    BusyPort busy;
    // The port is busy, so the supervisor keeps retrying it instead of serving on it.
    const std::string port = std::to_string(busy.GetPort());
    std::vector<std::string> arguments;
    for (const std::string& argument : c.arguments)
        arguments.push_back(Replace(argument, "{port}", port));

    bool started = false;
    if (c.clockAsked) {
        wxTEST_DIALOG(started = Start(arguments), ClockQuestionAnswer(wxID_YES));
    } else {
        // Any dialog here is reported by the test program as unexpected.
        started = Start(arguments);
    }
    ASSERT_TRUE(started) << c.why;

    MainDlg* window = MainWindow();
    ASSERT_NE(window, nullptr) << c.why;
    EXPECT_TRUE(window->IsShown()) << c.why;
    // After the clock question the supervisor has no port and no timer.
    const uint32_t expected = c.clockAsked ? 0 : busy.GetPort();
    EXPECT_EQ(window->GetSupervisor().GetPort(), expected) << c.why;
    // With a port the window tries it at once, and retries it every 5 seconds.
    EXPECT_EQ(window->GetSupervisor().GetPendingInterval(), c.clockAsked ? 0 : 5000) << c.why;
    // One failed attempt on the busy port is reported at start-up.
    EXPECT_EQ(mLog.Count('e', "Could not open port " + port), c.clockAsked ? 0u : 1u) << c.why;
    EXPECT_EQ(wxTheApp->GetAppName(), "Norvane Data Server");
    EXPECT_EQ(wxTheApp->GetVendorName(), "Norvane SARL");

    EXPECT_EQ(Exit(), 0);
    // The log writer ran: its file holds the separator that start-up posts once
    // the window is up, after whatever the window reported.
    const std::string log = ReadWholeFile("./log/log.txt");
    // Takes the position just after the first CRLF of the first blank line, or the first CRLF if
    // there is none. For "Could not open port 5\r\n\r\n" the pair is found at 21, so the separator
    // is 23 and the report at 0 comes before it.
    const size_t separator = log.find("\r\n\r\n") != std::string::npos ? log.find("\r\n\r\n") + 2 : log.find("\r\n");
    EXPECT_NE(separator, std::string::npos) << log;
    if (!c.clockAsked) {
        EXPECT_LT(log.find("Could not open port " + port), separator) << log;
    } else {
        // With nothing reported, the log starts with the separator.
        EXPECT_EQ(log.rfind("\r\n", 0), 0u) << log;
    }
}

INSTANTIATE_TEST_SUITE_P(Startup, CommandLine, ::testing::ValuesIn(kCommandLineCases));

// --- Questions that end the program ------------------------------------------------

TEST_F(Startup, ClockNotConfirmedEndsBeforeAnythingIsSetUp)
{
    bool started = true;
    // Answering No ends start-up after the directories are made, but before the log file, the
    // window or the settings.
    wxTEST_DIALOG(started = Start({}), ClockQuestionAnswer(wxID_NO));
    EXPECT_FALSE(started);
    EXPECT_TRUE(std::filesystem::is_directory("./data"));
    EXPECT_TRUE(std::filesystem::is_directory("./log"));
    EXPECT_EQ(MainWindow(), nullptr);
    EXPECT_FALSE(std::filesystem::exists("./log/log.txt"));
    // Deletes the config first, so that anything it would write on destruction has happened before
    // the check.
    delete wxConfigBase::Set(nullptr);
    EXPECT_FALSE(std::filesystem::exists("settings.ini"));
}

// Another running copy: a live process of its own, named in the lock file in
// the home directory as the single-instance checker writes it.
class AnotherCopy
{
public:
    // A sleeping child supplies a live process id, which is written into the lock file and
    // restricted to the owner.
    explicit AnotherCopy(const std::string& home)
    {
        char sleep[] = "sleep";
        char seconds[] = "300";
        char* arguments[] = {sleep, seconds, nullptr};
        EXPECT_EQ(posix_spawnp(&mPid, "sleep", nullptr, nullptr, arguments, environ), 0);
        const std::string lock = home + "/.Norvane Data Server__LOCK__";
        WriteWholeFile(lock, std::to_string(mPid));
        EXPECT_EQ(::chmod(lock.c_str(), 0600), 0);
    }
    // Kills and reaps the child so that no zombie outlives the test.
    ~AnotherCopy()
    {
        ::kill(mPid, SIGKILL);
        ::waitpid(mPid, nullptr, 0);
    }
    AnotherCopy(const AnotherCopy&) = delete;
    AnotherCopy& operator=(const AnotherCopy&) = delete;

private:
    pid_t mPid = 0;
};

TEST_F(Startup, SecondCopyAnsweredNoEndsBeforeTheDirectories)
{
    AnotherCopy other(mDir.GetPath());
    bool started = true;
    // No ends the program before either directory is created.
    wxTEST_DIALOG(started = Start({"--start=8080"}), MessageBoxAnswer(kSecondCopyQuestion, 1034, wxID_NO));
    EXPECT_FALSE(started);
    EXPECT_FALSE(std::filesystem::exists("./data"));
    EXPECT_FALSE(std::filesystem::exists("./log"));
    EXPECT_EQ(MainWindow(), nullptr);
}

TEST_F(Startup, SecondCopyAnsweredYesGoesOn)
{
    AnotherCopy other(mDir.GetPath());
    bool started = true;
    // Yes lets start-up go on to the directories; the clock No then ends it.
    wxTEST_DIALOG(started = Start({}), MessageBoxAnswer(kSecondCopyQuestion, 1034, wxID_YES),
                  ClockQuestionAnswer(wxID_NO));
    EXPECT_FALSE(started);
    EXPECT_TRUE(std::filesystem::is_directory("./data"));
}

TEST_F(Startup, NoQuestionWhenNoOtherCopyRuns)
{
    // Only the clock question comes; the lock is then held by this copy.
    bool started = true;
    wxTEST_DIALOG(started = Start({}), ClockQuestionAnswer(wxID_NO));
    EXPECT_FALSE(started);
}

// --- Directories ---------------------------------------------------------------------

struct BlockedDirectoryCase
{
    const char* blocked; // a plain file where this directory should be
    bool dataCreated;
};

void PrintTo(const BlockedDirectoryCase& c, std::ostream* out)
{
    *out << "./" << c.blocked << "/ is a file";
}

class BlockedDirectory : public StartupFixture, public ::testing::WithParamInterface<BlockedDirectoryCase>
{
};

TEST_P(BlockedDirectory, IsReportedAndEndsTheProgram)
{
    const BlockedDirectoryCase& c = GetParam();
    // A plain file where the directory belongs makes creating it fail. dataCreated tells whether
    // ./data was made before the failure.
    WriteWholeFile(c.blocked, "not a directory");
    bool started = true;
    wxTEST_DIALOG(started = Start({"--start=8080"}), MessageBoxAnswer(kNoDirectoriesError, 516, wxID_OK));
    EXPECT_FALSE(started);
    EXPECT_EQ(std::filesystem::is_directory("./data"), c.dataCreated);
    EXPECT_FALSE(std::filesystem::is_directory("./log"));
    EXPECT_EQ(MainWindow(), nullptr);
}

const BlockedDirectoryCase kBlockedDirectoryCases[] = {
    {"data", false}, // ./log/ is then not even attempted
    {"log", true},
};

INSTANTIATE_TEST_SUITE_P(Startup, BlockedDirectory, ::testing::ValuesIn(kBlockedDirectoryCases));

TEST_F(Startup, ExistingDirectoriesAreKept)
{
    // A directory and file that already exist must survive start-up and shutdown untouched.
    ASSERT_TRUE(std::filesystem::create_directory("./data"));
    WriteWholeFile("./data/station_12.txt", "kept\r\n");
    BusyPort busy;
    ASSERT_TRUE(Start({"--start=" + std::to_string(busy.GetPort())}));
    EXPECT_EQ(Exit(), 0);
    EXPECT_EQ(ReadWholeFile("./data/station_12.txt"), "kept\r\n");
}

// --- Settings across runs ---------------------------------------------------------------

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    // Splits on LF, keeps a last line that has no newline, and then drops a trailing CR from each
    // line.
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size())
        lines.push_back(text.substr(start));
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    return lines;
}

bool HasLine(const std::string& text, const std::string& line)
{
    for (const std::string& each : Lines(text))
        if (each == line)
            return true;
    return false;
}

TEST_F(Startup, SizeAndConfirmedPortSurviveARestartButTheCommandLinePortDoesNot)
{
    // The operator's own settings (the link key) must come through untouched.
    WriteWholeFile("settings.ini", "[Link]\nkey=0123456789ABCDEF\n");
    BusyPort fromCommandLine;
    BusyPort confirmed;
    const std::string commandLine = "--start=" + std::to_string(fromCommandLine.GetPort());

    // First run: the command-line port is used but never saved. The port confirmed at the prompt
    // and the new size are saved on exit.
    ASSERT_TRUE(Start({commandLine}));
    wxTEST_DIALOG(ClickButton(MainWindow(), MainDlg::ID_START_SERVER),
                  PortPromptAnswer::Confirm(10000, confirmed.GetPort()));
    MainWindow()->SetSize(640, 430);
    ASSERT_EQ(Exit(), 0);

    std::string settings = ReadWholeFile("settings.ini");
    EXPECT_TRUE(HasLine(settings, "[MainDlg]")) << settings;
    EXPECT_TRUE(HasLine(settings, "server-port=" + std::to_string(confirmed.GetPort()))) << settings;
    EXPECT_TRUE(HasLine(settings, "win-width=640")) << settings;
    EXPECT_TRUE(HasLine(settings, "win-height=430")) << settings;
    EXPECT_TRUE(HasLine(settings, "[Link]")) << settings;
    EXPECT_TRUE(HasLine(settings, "key=0123456789ABCDEF")) << settings;
    EXPECT_EQ(settings.find(std::to_string(fromCommandLine.GetPort())), std::string::npos) << settings;

    // Second run: the saved size is restored. Cancelling the prompt leaves the confirmed port
    // saved, and the command-line port is still never written.
    ASSERT_TRUE(Start({commandLine}));
    EXPECT_EQ(MainWindow()->GetSize(), wxSize(640, 430));
    wxTEST_DIALOG(ClickButton(MainWindow(), MainDlg::ID_START_SERVER),
                  PortPromptAnswer::Cancel(confirmed.GetPort()));
    ASSERT_EQ(Exit(), 0);
    settings = ReadWholeFile("settings.ini");
    EXPECT_TRUE(HasLine(settings, "server-port=" + std::to_string(confirmed.GetPort()))) << settings;
    EXPECT_EQ(settings.find(std::to_string(fromCommandLine.GetPort())), std::string::npos) << settings;
}

TEST_F(Startup, SettingsFileIsCreatedForItsOwnerOnly)
{
    BusyPort busy;
    ASSERT_TRUE(Start({"--start=" + std::to_string(busy.GetPort())}));
    ASSERT_EQ(Exit(), 0);
    struct stat status{};
    ASSERT_EQ(::stat("settings.ini", &status), 0);
    // Only the owner's read and write bits may be set.
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

} // namespace
