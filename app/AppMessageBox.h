#pragma once

#include <wx/defs.h>
#include <wx/string.h>

class wxWindow;

// The two kinds of message box the program shows.
constexpr long kQuestionStyle = wxYES_NO | wxICON_QUESTION; // 1034
constexpr long kErrorStyle = wxOK | wxICON_ERROR;           // 516

// A modal message box captioned with the application's name, at the toolkit's
// default position. Returns the code of the button pressed (wxYES, wxNO, wxOK).
int AppMessageBox(const wxString& message, long style, wxWindow* parent = nullptr);
