#pragma once

#include <wx/dialog.h>

// The modal About box: logo, product name and version in bold, copyright line,
// a link to the maker's web site and an OK button.
class AboutDlg : public wxDialog
{
public:
    explicit AboutDlg(wxWindow* parent);
    ~AboutDlg() override;

    // The About box being shown, or null: there is never more than one.
    static AboutDlg* GetCurrent() { return mCurrent; }

private:
    friend int ShowAboutDialog(wxWindow* parent);

    void OnOK(wxCommandEvent& event);

    static AboutDlg* mCurrent;

    wxDECLARE_EVENT_TABLE();
};

// Shows the About box modally over parent and returns once it has been
// dismissed and destroyed, with the code that ended it.
int ShowAboutDialog(wxWindow* parent);
