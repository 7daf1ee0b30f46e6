#pragma once

#include <wx/msgdlg.h>
#include <wx/numdlg.h>
#include <wx/testing.h>

#include <functional>

// Answers for wxTEST_DIALOG that also check what the dialog says.

// A message box: its caption, text and buttons-and-icon style are checked,
// then it is answered with the given button (wxID_YES, wxID_NO, wxID_OK).
class MessageBoxAnswer : public wxExpectModalBase<wxMessageDialog, MessageBoxAnswer>
{
public:
    MessageBoxAnswer(const wxString& message, long style, int button);

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;

private:
    wxString mMessage;
    long mStyle;
    int mButton;
};

// The port prompt: its caption, texts, range and offered value are checked;
// whileOpen runs as if the operator took their time; then it is confirmed
// with the number typed (or the one offered), or cancelled.
class PortPromptAnswer : public wxExpectModalBase<wxNumberEntryDialog, PortPromptAnswer>
{
public:
    static constexpr long kKeepOffered = -1;

    static PortPromptAnswer Confirm(long offered, long typed = kKeepOffered);
    static PortPromptAnswer Cancel(long offered);

    PortPromptAnswer WhileOpen(std::function<void()> action) const;

protected:
    int OnInvoked(wxNumberEntryDialog* dialog) const override;

private:
    PortPromptAnswer(long offered, bool confirm, long typed);

    long mOffered;
    bool mConfirm;
    long mTyped;
    std::function<void()> mWhileOpen;
};
