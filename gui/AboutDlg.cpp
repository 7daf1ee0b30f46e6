#include "gui/AboutDlg.h"

#include "gui/ImageFiles.h"
#include "gui/StaticBoldedText.h"

#include <wx/button.h>
#include <wx/hyperlink.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

namespace {

constexpr const char* kProductLine = "Norvane Data Server v2.1.0";
constexpr const char* kCopyrightLine = "Copyright (C) 2026 Norvane SARL";
constexpr const char* kWebSite = "https://www.norvane.com";

} // namespace

// Null except while ShowAboutDialog is running, which is the only code that sets or clears it.
AboutDlg* AboutDlg::mCurrent = nullptr;

wxBEGIN_EVENT_TABLE(AboutDlg, wxDialog)
    EVT_BUTTON(wxID_OK, AboutDlg::OnOK)
wxEND_EVENT_TABLE()

AboutDlg::AboutDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, "About", wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE, "dialog")
{
    // Created first so that it comes first in keyboard order.
    auto* okButton = new wxButton(this, wxID_OK, "OK", wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "button");

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // Proportion 0 means no control stretches, so each keeps its own best size.
    const auto addCentred = [sizer](wxWindow* control) { sizer->Add(control, 0, wxALIGN_CENTER, 0); };

    // No margin above or beside: the widest control sets the width of the box.
    addCentred(new wxStaticBitmap(this, wxID_ANY, LoadImageBitmap("logo.png"), wxDefaultPosition,
                                  wxDefaultSize, 0, "staticBitmap"));
    sizer->AddSpacer(6);
    addCentred(new StaticBoldedText(this, wxID_ANY, kProductLine, wxDefaultPosition, wxDefaultSize, 0,
                                    "staticText"));
    sizer->AddSpacer(12);
    addCentred(new wxStaticText(this, wxID_ANY, kCopyrightLine, wxDefaultPosition, wxDefaultSize, 0,
                                "staticText"));
    sizer->AddSpacer(6);
    addCentred(new wxHyperlinkCtrl(this, wxID_ANY, kWebSite, kWebSite, wxDefaultPosition, wxDefaultSize,
                                   wxHL_DEFAULT_STYLE, "hyperlink"));
    sizer->AddSpacer(24);
    addCentred(okButton);
    sizer->AddSpacer(6);

    SetSizer(sizer);
    // Fit sizes the dialog to the sizer's minimum, so the widest control in the column sets the
    // dialog's width.
    Fit();
}

AboutDlg::~AboutDlg() = default;

void AboutDlg::OnOK(wxCommandEvent&)
{
    // When mCurrent is null, as it is outside ShowAboutDialog, the click does nothing.
    if (mCurrent)
        mCurrent->EndModal(wxID_OK);
}

int ShowAboutDialog(wxWindow* parent)
{
    int result;
    {
        AboutDlg dialog(parent);
        AboutDlg::mCurrent = &dialog;
        dialog.CentreOnParent(wxBOTH);
        // ShowModal returns the code given to EndModal, which is wxID_OK when the OK button is
        // used.
        result = dialog.ShowModal();
    }
    // Cleared after the dialog's block has closed, so GetCurrent returns null once ShowAboutDialog
    // has returned.
    AboutDlg::mCurrent = nullptr;
    return result;
}
