/*
 * The main window builds its menus, log view and buttons, restores its saved size, and passes
 * Start, Stop and timer events to the ServerSupervisor it owns. The supervisor reports its running
 * state back through a handler that enables one of Start and Stop and disables the other. The port
 * and the window's width and height persist in wxConfig under the keys below; the size is read in
 * the constructor and written in the destructor. The logger writes into the log view from the
 * constructor until the destructor detaches it, and a close is refused while a server exists.
 */
#include "gui/MainDlg.h"

#include "Common/src/lib/Logger.h"
#include "app/AppIdentity.h"
#include "app/AppMessageBox.h"
#include "gui/AboutDlg.h"
#include "gui/ImageFiles.h"

#include <wx/button.h>
#include <wx/caret.h>
#include <wx/config.h>
#include <wx/menu.h>
#include <wx/numdlg.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>

namespace {

constexpr const char* kPortKey = "/MainDlg/server-port";
constexpr const char* kWidthKey = "/MainDlg/win-width";
constexpr const char* kHeightKey = "/MainDlg/win-height";
// Offered in the port prompt when no port has been saved yet.
constexpr long kDefaultPort = 10000;
// Size used when the config holds no saved width or height.
constexpr long kDefaultWidth = 450;
constexpr long kDefaultHeight = 500;

constexpr int kGap = 12;

wxButton* CreateButton(wxWindow* parent, int id, const char* label, const char* imageFile)
{
    auto* button = new wxButton(parent, id, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                                "button");
    // The picture sits to the left of the label; a file that fails to load gives an empty bitmap.
    button->SetBitmap(LoadImageIconAsBitmap(imageFile), wxLEFT);
    return button;
}

wxMenuItem* CreateMenuItem(wxMenu* menu, int id, const char* label, const char* help, const char* imageFile)
{
    auto* item = new wxMenuItem(menu, id, label, help);
    item->SetBitmap(LoadImageBitmap(imageFile));
    return item;
}

} // namespace

wxBEGIN_EVENT_TABLE(MainDlg, wxFrame)
    EVT_MENU(wxID_EXIT, MainDlg::OnQuit)
    EVT_MENU(wxID_ABOUT, MainDlg::OnAbout)
    EVT_BUTTON(ID_START_SERVER, MainDlg::OnStartServer)
    EVT_BUTTON(ID_STOP_SERVER, MainDlg::OnStopServer)
    EVT_BUTTON(ID_CLEAR_LOG, MainDlg::OnClearLog)
    EVT_CLOSE(MainDlg::OnCloseWindow)
    EVT_TIMER(ID_SERVER_TIMER, MainDlg::OnServerTimer)
wxEND_EVENT_TABLE()

MainDlg::MainDlg(uint32_t port, const ServerSupervisor::Intervals& intervals)
    : wxFrame(nullptr, wxID_ANY, kAppName, wxDefaultPosition, wxDefaultSize, wxDEFAULT_FRAME_STYLE, "frame")
    , mSupervisor(std::make_unique<ServerSupervisor>(this, intervals))
{
    // The port is only stored here; it is opened at the end of the constructor, once the buttons
    // and the running handler exist for the supervisor to report to.
    mSupervisor->SetPort(port);
    SetIcon(LoadImageIcon("icon.png"));
    CreateMenus();
    CreateStatusBar(1, wxSTB_DEFAULT_STYLE, wxID_ANY, "status_line");
    CreateControls();
    mSupervisor->SetRunningHandler([this](bool running) { ShowServerRunning(running); });

    // From here on, log messages appear in mLogText until the destructor detaches it.
    Logger::SetTextCtrl(mLogText);

    wxConfigBase* config = wxConfigBase::Get();
    const long height = config->ReadLong(kHeightKey, kDefaultHeight);
    const long width = config->ReadLong(kWidthKey, kDefaultWidth);
    // Restores the size saved by the destructor on an earlier run, or 450 by 500 when none is
    // saved.
    SetSize(static_cast<int>(width), static_cast<int>(height));
    Centre(wxBOTH);

    // Port 0 means no port was given, so the user starts the server with Start Server instead;
    // true asks the supervisor to keep retrying.
    if (port != 0)
        OpenPort(true);
}

MainDlg::~MainDlg()
{
    // The log writer must never write into the view once it has gone.
    Logger::SetTextCtrl(nullptr);
    // Releases the timer, so that no tick reaches a destroyed window.
    mSupervisor.reset();

    // GetSize gives the size of the whole frame, and that is what the constructor's SetSize
    // restores.
    wxConfigBase* config = wxConfigBase::Get();
    const wxSize size = GetSize();
    config->Write(kWidthKey, static_cast<long>(size.GetWidth()));
    config->Write(kHeightKey, static_cast<long>(size.GetHeight()));
}

void MainDlg::OpenPort(bool retry)
{
    mSupervisor->OpenPort(retry);
}

void MainDlg::CreateMenus()
{
    auto* fileMenu = new wxMenu;
    // The text after the tab becomes the Ctrl+Q accelerator; the help string is shown in the
    // status bar.
    fileMenu->Append(CreateMenuItem(fileMenu, wxID_EXIT, "&Quit\tCtrl+Q", "Quit Norvane Data Server",
                                    "icon-quit.png"));
    auto* helpMenu = new wxMenu;
    helpMenu->Append(CreateMenuItem(helpMenu, wxID_ABOUT, "&About", "About Norvane Data Server",
                                    "icon-about.png"));

    auto* menuBar = new wxMenuBar;
    menuBar->Append(fileMenu, "&File");
    menuBar->Append(helpMenu, "&Help");
    SetMenuBar(menuBar);
}

void MainDlg::CreateControls()
{
    auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER,
                              "panel");
    // Created in keyboard order.
    mLogText = new wxRichTextCtrl(panel, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                  wxRE_MULTILINE | wxRE_READONLY, wxDefaultValidator, "text");
    wxButton* clearButton = CreateButton(panel, ID_CLEAR_LOG, "Clear Log", "icon-clear.png");
    mStopButton = CreateButton(panel, ID_STOP_SERVER, "Stop Server", "icon-stop.png");
    mStartButton = CreateButton(panel, ID_START_SERVER, "Start Server", "icon-start.png");

    // Stop starts disabled to match a server that is not running yet; after that,
    // ShowServerRunning keeps the two buttons in opposite states.
    mStopButton->Disable();
    // The log is read-only, so its caret is hidden; the control may have no caret, hence the null
    // check.
    if (wxCaret* caret = mLogText->GetCaret())
        caret->Hide();

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->Add(mStartButton, 0, wxALIGN_CENTER, 0);
    buttonRow->AddSpacer(kGap);
    buttonRow->Add(mStopButton, 0, wxALIGN_CENTER, 0);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(kGap);
    column->Add(buttonRow, 0, wxALIGN_CENTER);
    column->AddSpacer(kGap);
    // Proportion 1 with wxEXPAND lets the log take the full width and all the height left over by
    // the buttons and gaps.
    column->Add(mLogText, 1, wxEXPAND, 0);
    column->AddSpacer(kGap);
    column->Add(clearButton, 0, wxALIGN_CENTER);
    column->AddSpacer(kGap);
    panel->SetSizer(column);
}

void MainDlg::ShowServerRunning(bool running)
{
    mStartButton->Enable(!running);
    mStopButton->Enable(running);
}

void MainDlg::OnQuit(wxCommandEvent&)
{
    Close(true);
}

void MainDlg::OnAbout(wxCommandEvent&)
{
    ShowAboutDialog(this);
}

void MainDlg::OnStartServer(wxCommandEvent&)
{
    wxConfigBase* config = wxConfigBase::Get();
    const long offered = config->ReadLong(kPortKey, kDefaultPort);
    // Accepts 0 to 65535 and starts from the last saved port, or 10000; the call returns -1 when
    // the prompt is cancelled.
    const long chosen = wxGetNumberFromUser("Please choose a port", "Port", kAppName, offered, 0, 65535, this);
    if (chosen == -1) {
        // A pending retry then has no port to retry and gives up.
        mSupervisor->SetPort(0);
        return;
    }
    // The port is saved only after a confirmed entry, so a cancelled prompt keeps the previous
    // port for next time; false means a manual start does not retry.
    mSupervisor->SetPort(static_cast<uint32_t>(chosen));
    config->Write(kPortKey, chosen);
    OpenPort(false);
}

void MainDlg::OnStopServer(wxCommandEvent&)
{
    mSupervisor->Stop();
}

void MainDlg::OnClearLog(wxCommandEvent&)
{
    // ChangeValue empties the view without sending a text-changed event; the logger is then told
    // that the view is empty.
    mLogText->ChangeValue(wxEmptyString);
    Logger::OnViewCleared();
}

void MainDlg::OnCloseWindow(wxCloseEvent& event)
{
    // Returning without Skip vetoes the close, so the frame stays open; Skip lets the default
    // handling destroy the window.
    if (mSupervisor->HasServer()) {
        AppMessageBox("The server is running.\nPlease stop it to close the application.", wxOK | wxICON_ERROR,
                      this);
        return;
    }
    event.Skip();
}

void MainDlg::CloseForSystemShutdown()
{
    mSupervisor->Stop();
    // Sets the buttons directly here instead of waiting for the running handler.
    ShowServerRunning(false);
    Close(true);
}

void MainDlg::OnServerTimer(wxTimerEvent&)
{
    // Ticks of the supervisor's timer, whose ID equals its kTimerId, are handed back to the
    // supervisor to drive its restarts and retries.
    mSupervisor->OnTimer();
}
