/*
 * Implements answers for wxTEST_DIALOG: each OnInvoked checks what the dialog shows and returns
 * the button id it would end with, without showing it. A port prompt answer is built by Confirm or
 * Cancel, and WhileOpen can add an action. When confirming a typed number, it writes the number
 * into the spin control and into the dialog's stored value, which is what GetValue returns
 * afterwards.
 */
#include "gui/support/DialogAnswers.h"

#include <gtest/gtest.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>

#include <vector>

namespace {

constexpr const char* kCaption = "Norvane Data Server";
// Only button and icon bits are compared, so other style flags do not matter.
constexpr long kButtonsAndIcon = wxYES_NO | wxOK | wxCANCEL | wxICON_MASK;

// Scans direct children only, in their creation order, which the expected label list follows.
std::vector<wxString> StaticTexts(wxWindow* parent)
{
    std::vector<wxString> labels;
    for (wxWindow* child : parent->GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child))
            labels.push_back(text->GetLabel());
    return labels;
}

wxSpinCtrl* FindSpin(wxWindow* parent)
{
    for (wxWindow* child : parent->GetChildren())
        if (auto* spin = dynamic_cast<wxSpinCtrl*>(child))
            return spin;
    return nullptr;
}

// The dialog keeps the confirmed number in a protected member that only its
// own OK handler fills; a pointer to that member, formed in a derived class,
// lets the answer set it as typing and pressing OK would.
struct TypedNumber : wxNumberEntryDialog
{
    // Naming m_value through the derived class passes the protected-access check; the pointer's
    // type is still the base member pointer, usable on any wxNumberEntryDialog.
    static long wxNumberEntryDialog::*Member() { return &TypedNumber::m_value; }
};

} // namespace

MessageBoxAnswer::MessageBoxAnswer(const wxString& message, long style, int button)
    : mMessage(message)
    , mStyle(style)
    , mButton(button)
{
}

int MessageBoxAnswer::OnInvoked(wxMessageDialog* dialog) const
{
    EXPECT_EQ(dialog->GetCaption(), kCaption);
    EXPECT_EQ(dialog->GetMessage(), mMessage);
    EXPECT_EQ(dialog->GetMessageDialogStyle() & kButtonsAndIcon, mStyle);
    return mButton;
}

PortPromptAnswer::PortPromptAnswer(long offered, bool confirm, long typed)
    : mOffered(offered)
    , mConfirm(confirm)
    , mTyped(typed)
{
}

PortPromptAnswer PortPromptAnswer::Confirm(long offered, long typed)
{
    return PortPromptAnswer(offered, true, typed);
}

PortPromptAnswer PortPromptAnswer::Cancel(long offered)
{
    // kKeepOffered is -1, outside the spin's 0 to 65535 range, so it cannot be taken for a typed
    // port.
    return PortPromptAnswer(offered, false, kKeepOffered);
}

PortPromptAnswer PortPromptAnswer::WhileOpen(std::function<void()> action) const
{
    // Returns a changed copy; the original answer keeps no action.
    PortPromptAnswer copy(*this);
    copy.mWhileOpen = std::move(action);
    return copy;
}

int PortPromptAnswer::OnInvoked(wxNumberEntryDialog* dialog) const
{
    EXPECT_EQ(dialog->GetTitle(), kCaption);
    EXPECT_EQ(StaticTexts(dialog), (std::vector<wxString>{"Please choose a port", "Port"}));
    wxSpinCtrl* spin = FindSpin(dialog);
    // EXPECT rather than ASSERT, so the remaining checks still run; spin is null-checked wherever
    // it is used below.
    EXPECT_NE(spin, nullptr);
    if (spin) {
        EXPECT_EQ(spin->GetMin(), 0);
        EXPECT_EQ(spin->GetMax(), 65535);
        EXPECT_EQ(spin->GetValue(), mOffered);
    }
    if (mWhileOpen)
        mWhileOpen();
    if (!mConfirm)
        return wxID_CANCEL;
    // With kKeepOffered nothing is written, so OK confirms the offered value.
    if (mTyped != kKeepOffered) {
        if (spin)
            spin->SetValue(static_cast<int>(mTyped));
        dialog->*TypedNumber::Member() = mTyped;
    }
    return wxID_OK;
}
