/*
 * Tests the About dialog: its controls and their order, the title font, the layout gaps, the
 * static pointer to the dialog being shown, closing with OK while centred over the parent, and
 * building without the logo image. Each test gets a fixture that links the program images, shows a
 * parent frame inside a temporary working directory and destroys the frame afterwards. Most shows
 * go through wxTEST_DIALOG with AboutBoxSeen in place of the modal loop. One test runs a real
 * modal loop and presses OK from inside it.
 */
#include "gui/AboutDlg.h"

#include "app/support/EventWait.h"
#include "app/support/ProgramImages.h"
#include "gui/support/GuiTestMain.h"

#include "tests/support/TempWorkDir.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/hyperlink.h>
#include <wx/log.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/testing.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The About box's controls in creation order, which is also keyboard order.
struct Control
{
    // Window name compared with GetName; an empty label means the label is not checked, as for the
    // bitmap.
    const char* name;
    const char* label;
};

// Order matters: other tests reach controls by position, e.g. children[1] is the logo and
// children[4] the link.
const Control kControls[] = {
    {"button", "OK"},
    {"staticBitmap", ""},
    {"staticText", "Norvane Data Server v2.1.0"},
    {"staticText", "Copyright (C) 2026 Norvane SARL"},
    {"hyperlink", "https://www.norvane.com"},
};

class AboutDlgTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LinkProgramImages();
        mParent = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(100, 80), wxSize(600, 500));
        mParent->Show();
    }
    void TearDown() override
    {
        // Destroy on a top-level window is deferred to idle time. Running events for 50 ms lets
        // the deletion finish before the next test.
        mParent->Destroy();
        RunEventsFor(50);
    }

    // The missing-logo test deletes the images folder under this directory. As a fixture member it
    // is built anew for each test.
    TempWorkDir mDir;
    wxFrame* mParent = nullptr;
};

TEST_F(AboutDlgTest, TitleStyleAndControlsInOrder)
{
    AboutDlg dialog(mParent);
    EXPECT_EQ(dialog.GetTitle(), "About");
    EXPECT_EQ(dialog.GetName(), "dialog");
    // The mask keeps only the default-style and resize-border bits; equality means the default
    // style is set and resizing is not.
    EXPECT_EQ(dialog.GetWindowStyleFlag() & (wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER), wxDEFAULT_DIALOG_STYLE);

    const wxWindowList& children = dialog.GetChildren();
    ASSERT_EQ(children.size(), std::size(kControls));
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->GetName(), kControls[i].name) << i;
        if (*kControls[i].label) {
            EXPECT_EQ(children[i]->GetLabel(), kControls[i].label) << i;
        }
    }
    EXPECT_EQ(children[0]->GetId(), wxID_OK);
    auto* link = dynamic_cast<wxHyperlinkCtrl*>(children[4]);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->GetURL(), "https://www.norvane.com");
    auto* logo = dynamic_cast<wxStaticBitmap*>(children[1]);
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->GetBitmap().IsOk());
}

TEST_F(AboutDlgTest, TitleLineIsBoldInTheDefaultFace)
{
    AboutDlg dialog(mParent);
    const wxWindowList& children = dialog.GetChildren();
    const wxFont title = children[2]->GetFont();
    const wxFont plain = children[3]->GetFont();
    EXPECT_EQ(title.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(plain.GetWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(title.GetFaceName(), plain.GetFaceName());
    EXPECT_EQ(title.GetPointSize(), plain.GetPointSize());
}

TEST_F(AboutDlgTest, LayoutWithoutMarginsExceptTheGivenGaps)
{
    AboutDlg dialog(mParent);
    const wxWindowList& children = dialog.GetChildren();
    const wxRect ok = children[0]->GetRect();
    const wxRect logo = children[1]->GetRect();
    const wxRect title = children[2]->GetRect();
    const wxRect copyright = children[3]->GetRect();
    const wxRect link = children[4]->GetRect();
    const wxSize client = dialog.GetClientSize();

    int widest = 0;
    // Left gap r.x against right gap client.x minus (GetRight()+1). One pixel of slack allows for
    // an odd leftover.
    for (const wxRect& r : {ok, logo, title, copyright, link}) {
        widest = std::max(widest, r.width);
        // Every control is centred.
        EXPECT_LE(std::abs(r.x - (client.x - r.GetRight() - 1)), 1);
    }
    EXPECT_EQ(client.x, widest);
    EXPECT_EQ(logo.y, 0);
    EXPECT_EQ(title.y, logo.GetBottom() + 1 + 6);
    EXPECT_EQ(copyright.y, title.GetBottom() + 1 + 12);
    EXPECT_EQ(link.y, copyright.GetBottom() + 1 + 6);
    EXPECT_EQ(ok.y, link.GetBottom() + 1 + 24);
    EXPECT_EQ(client.y, ok.GetBottom() + 1 + 6);
}

// A hook's answer that looks at the About box while it is "shown".
class AboutBoxSeen : public wxExpectModalBase<AboutDlg, AboutBoxSeen>
{
public:
    explicit AboutBoxSeen(std::vector<AboutDlg*>* seen) : mSeen(seen) {}

protected:
    // Runs in place of the modal loop. It checks that the current pointer names this dialog while
    // it is shown, records the dialog and answers OK.
    int OnInvoked(AboutDlg* dialog) const override
    {
        EXPECT_EQ(AboutDlg::GetCurrent(), dialog);
        mSeen->push_back(dialog);
        return wxID_OK;
    }

private:
    std::vector<AboutDlg*>* mSeen;
};

TEST_F(AboutDlgTest, ShowsOneBoxAtATimeAndForgetsIt)
{
    std::vector<AboutDlg*> seen;
    wxTEST_DIALOG(ShowAboutDialog(mParent), AboutBoxSeen(&seen));
    // The pointer must be cleared after each show; two separate shows give two records.
    EXPECT_EQ(AboutDlg::GetCurrent(), nullptr);
    wxTEST_DIALOG(ShowAboutDialog(mParent), AboutBoxSeen(&seen));
    EXPECT_EQ(AboutDlg::GetCurrent(), nullptr);
    ASSERT_EQ(seen.size(), 2u);
}

TEST_F(AboutDlgTest, OkEndsTheModalLoopCentredOverTheParent)
{
    // A real modal loop. The CallAfter lambda runs inside it, waits up to 5000 ms for the box to
    // be visible, records its screen rectangle, then sends a button event to OK, which ends the
    // loop with wxID_OK.
    AllowRealDialogs real;
    wxRect shownAt;
    mParent->CallAfter([&] {
        ASSERT_TRUE(RunEventsUntil([] { return AboutDlg::GetCurrent() && AboutDlg::GetCurrent()->IsShown(); },
                                   5000));
        shownAt = AboutDlg::GetCurrent()->GetScreenRect();
        wxWindow* ok = AboutDlg::GetCurrent()->FindWindow(wxID_OK);
        wxCommandEvent click(wxEVT_BUTTON, wxID_OK);
        click.SetEventObject(ok);
        ok->GetEventHandler()->ProcessEvent(click);
    });
    EXPECT_EQ(ShowAboutDialog(mParent), wxID_OK);
    EXPECT_EQ(AboutDlg::GetCurrent(), nullptr);

    const wxRect parent = mParent->GetScreenRect();
    // Centres use integer halving, so one pixel of slack on each axis.
    const wxPoint centre(shownAt.x + shownAt.width / 2, shownAt.y + shownAt.height / 2);
    const wxPoint parentCentre(parent.x + parent.width / 2, parent.y + parent.height / 2);
    EXPECT_LE(std::abs(centre.x - parentCentre.x), 1);
    EXPECT_LE(std::abs(centre.y - parentCentre.y), 1);
}

TEST_F(AboutDlgTest, MissingLogoLeavesItEmptyAndTheBoxFitted)
{
    wxLogNull quiet;
    // With the images folder gone before construction, the logo bitmap is not OK. The box must
    // still fit its width to the widest child.
    std::filesystem::remove(mDir.GetPath() + "/images");
    AboutDlg dialog(mParent);
    const wxWindowList& children = dialog.GetChildren();
    auto* logo = dynamic_cast<wxStaticBitmap*>(children[1]);
    ASSERT_NE(logo, nullptr);
    EXPECT_FALSE(logo->GetBitmap().IsOk());
    int widest = 0;
    for (wxWindow* child : children)
        widest = std::max(widest, child->GetSize().x);
    EXPECT_EQ(dialog.GetClientSize().x, widest);
}

} // namespace
