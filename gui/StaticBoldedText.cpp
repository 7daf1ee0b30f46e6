/*
 * Makes a wxStaticText that draws its label in its default font, copied and set to bold weight, so
 * the face and size are kept.
 */
#include "gui/StaticBoldedText.h"

StaticBoldedText::StaticBoldedText(wxWindow* parent, wxWindowID id, const wxString& label,
                                   const wxPoint& pos, const wxSize& size, long style,
                                   const wxString& name)
    : wxStaticText(parent, id, label, pos, size, style, name)
{
    wxFont font = GetFont();
    font.SetWeight(wxFONTWEIGHT_BOLD);
    SetFont(font);
}
