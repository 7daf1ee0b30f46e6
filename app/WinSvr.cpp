#include "app/WinSvr.h"

#include "Common/src/lib/Logger.h"
#include "Common/src/lib/datalogger.h"
#include "app/AppIdentity.h"
#include "app/AppMessageBox.h"
#include "app/ClockQuestion.h"
#include "app/StartPort.h"
#include "app/WorkingDirectories.h"
#include "gui/MainDlg.h"
#include "link/KestrelClient.h"

#include <wx/config.h>
#include <wx/fileconf.h>
#include <wx/image.h>
#include <wx/socket.h>

#include <csignal>
#include <ctime>
#include <string>
#include <vector>

namespace {

constexpr const char* kLockName = ".Norvane Data Server__LOCK__";
constexpr const char* kSettingsFileName = "settings.ini";

constexpr const char* kSecondCopyQuestion =
    "Another instance of the server is already running.\nDo you really want to start a new one?";
constexpr const char* kNoDirectoriesError =
    "Unable to create the needed directories.\nPlease check permissions and disk space.";

std::vector<std::string> ArgumentsOf(const wxApp& app)
{
    std::vector<std::string> arguments;
    for (int i = 1; i < app.argc; ++i)
        arguments.emplace_back(app.argv[i].utf8_str());
    return arguments;
}

wxFileConfig* CreateConfiguration()
{
    auto* config = new wxFileConfig(kAppName, kVendorName, kSettingsFileName, wxEmptyString,
                                    wxCONFIG_USE_LOCAL_FILE | wxCONFIG_USE_RELATIVE_PATH, wxConvAuto());
    // The file also holds the link key: when it is created, only its owner may read it.
    config->SetUmask(0077);
    return config;
}

} // namespace

bool WinSvr::OnInit()
{
    // Held locally until start-up succeeds: an abandoned start releases the
    // lock at once. A checker that could not be set up finds no other copy.
    auto checker = std::make_unique<wxSingleInstanceChecker>();
    if (checker->Create(kLockName, wxEmptyString) && checker->IsAnotherRunning()
        && AppMessageBox(kSecondCopyQuestion, kQuestionStyle) != wxYES)
        return false;

    if (!CreateWorkingDirectories()) {
        AppMessageBox(kNoDirectoriesError, kErrorStyle);
        return false;
    }

    const uint32_t port = ReadStartPort(ArgumentsOf(*this));
    if (port == 0 && !ConfirmClockAccuracy())
        return false;
    mChecker = std::move(checker);

    SetAppName(kAppName);
    SetVendorName(kVendorName);
    wxImage::AddHandler(new wxPNGHandler);
    // Socket support is set up here, on the GUI thread, before any socket exists.
    wxSocketBase::Initialize();

    // Lives until the program ends; there is no earlier one at a normal start.
    delete wxConfigBase::Set(CreateConfiguration());

    Logger::Start();
    DataLogger::Start();

    // Killed at logout or by a service manager, the program still shuts down
    // in order, so that no acknowledged measurement stays in a buffer. Set
    // before the window exists: with --start= it serves stations at once.
    SetSignalHandler(SIGTERM, &WinSvr::OnStopSignal);
    SetSignalHandler(SIGINT, &WinSvr::OnStopSignal);

    MainDlg* window = new MainDlg(port);
    window->Show();

    Logger::PostSeparator();
    return true;
}

int WinSvr::OnExit()
{
    // Sessions that are still connected end before the writers they report to.
    KestrelClient::EndAllSessions();
    DataLogger::Stop();
    Logger::Stop();
    wxConfigBase::Get()->Flush();
    mChecker.reset();
    return 0;
}

void WinSvr::OnStopSignal(int)
{
    if (auto* window = dynamic_cast<MainDlg*>(wxTheApp->GetTopWindow()))
        window->CloseForSystemShutdown();
    else
        wxTheApp->ExitMainLoop();
}

bool WinSvr::ConfirmClockAccuracy()
{
    return AppMessageBox(FormatClockQuestion(std::time(nullptr)), kQuestionStyle) == wxYES;
}
