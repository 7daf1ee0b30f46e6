#pragma once

#include <wx/stattext.h>

// A static text that draws its label in the bold weight of its default font.
class StaticBoldedText : public wxStaticText
{
public:
    StaticBoldedText(wxWindow* parent, wxWindowID id, const wxString& label,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = 0, const wxString& name = wxStaticTextNameStr);
};
