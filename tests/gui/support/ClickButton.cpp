/*
 * Delivers a click event straight to an enabled child button's handler, failing the test when
 * there is none.
 */
#include "gui/support/ClickButton.h"

#include <gtest/gtest.h>
#include <wx/button.h>

void ClickButton(wxWindow* window, int id)
{
    ASSERT_NE(window, nullptr);
    auto* button = dynamic_cast<wxButton*>(window->FindWindow(id));
    ASSERT_NE(button, nullptr) << "no button " << id;
    // ASSERT returns only from this function.
    ASSERT_TRUE(button->IsEnabled()) << "a disabled button cannot be clicked: " << button->GetLabel();
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}
