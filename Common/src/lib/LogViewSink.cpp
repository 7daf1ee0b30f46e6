#include "Common/src/lib/LogViewSink.h"

#include "Common/src/lib/LogStamp.h"
#include "Common/src/lib/Logger.h"

#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/strconv.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

// The view holds at most this many writer messages; when one more arrives the
// oldest half goes, so trimming happens once every kKeptMessages messages.
constexpr int kMaxMessages = 100;
constexpr int kKeptMessages = 50;

struct LevelColour
{
    char level;
    wxStockGDI::Item colour;
};

// Any other level is information, in black.
constexpr LevelColour kLevelColours[] = {
    {'e', wxStockGDI::COLOUR_RED},
    {'d', wxStockGDI::COLOUR_BLUE},
};

wxStockGDI::Item ColourOf(char level)
{
    for (const LevelColour& entry : kLevelColours)
        if (entry.level == level)
            return entry.colour;
    return wxStockGDI::COLOUR_BLACK;
}

// Everything below is touched on the GUI thread only.
struct ViewState
{
    wxRichTextCtrl* ctrl = nullptr;
    unsigned generation = 0;
    int messageCount = 0; // writer messages in the control
    long trimMark = 0;    // end of the control's text when messageCount last became kKeptMessages; 0: none yet
    std::unique_ptr<LogViewSink> sink;
};

ViewState& View()
{
    static ViewState state;
    return state;
}

void Append(wxRichTextCtrl& ctrl, wxStockGDI::Item colour, const wxString& text)
{
    ctrl.BeginTextColour(*wxStockGDI::GetColour(colour));
    ctrl.WriteText(text);
    ctrl.EndTextColour();
}

void ShowOnView(unsigned generation, char level, std::time_t time, const std::string& text)
{
    ViewState& view = View();
    if (generation != view.generation || view.ctrl == nullptr)
        return;
    wxRichTextCtrl& ctrl = *view.ctrl;

    if (view.messageCount == kMaxMessages) {
        // Never past the end, whatever else happened to the control.
        ctrl.Remove(0, std::min<long>(view.trimMark, ctrl.GetLastPosition()));
        view.messageCount = kKeptMessages;
        view.trimMark = ctrl.GetLastPosition();
    }
    if (level != 'n') {
        ctrl.SetInsertionPointEnd();
        Append(ctrl, wxStockGDI::COLOUR_LIGHTGREY, LogStamp::Screen(time));
        Append(ctrl, ColourOf(level), wxString(text.c_str(), wxConvLibc) + "\r\n");
        ctrl.SetInsertionPointEnd();
        ctrl.ShowPosition(ctrl.GetLastPosition());
        ++view.messageCount;
    }
    if (view.trimMark == 0 && view.messageCount == kKeptMessages)
        view.trimMark = ctrl.GetLastPosition();
}

} // namespace

LogViewSink::LogViewSink(unsigned generation)
    : mGeneration(generation)
{
}

void LogViewSink::Show(char level, std::time_t time, const char* text)
{
    wxAppConsole* const app = wxTheApp;
    if (app == nullptr)
        return;
    // CallAfter only queues: the writer never waits for the GUI thread.
    app->CallAfter([generation = mGeneration, level, time, line = std::string(text)] {
        ShowOnView(generation, level, time, line);
    });
}

void Logger::SetTextCtrl(wxRichTextCtrl* ctrl)
{
    ViewState& view = View();
    if (view.sink) {
        RemoveSink(view.sink.get());
        view.sink.reset();
    }
    ++view.generation;
    view.ctrl = ctrl;
    view.messageCount = 0;
    view.trimMark = 0;
    if (ctrl) {
        view.sink = std::make_unique<LogViewSink>(view.generation);
        AddSink(view.sink.get());
    }
}

void Logger::OnViewCleared()
{
    ViewState& view = View();
    view.messageCount = 0;
    view.trimMark = 0;
}
