/*
 * Shows message boxes captioned with the application name; compile-time checks pin the two style
 * constants' values.
 */
#include "app/AppMessageBox.h"

#include "app/AppIdentity.h"

#include <wx/msgdlg.h>

int AppMessageBox(const wxString& message, long style, wxWindow* parent)
{
    return wxMessageBox(message, kAppName, style, parent);
}

static_assert(kQuestionStyle == 1034, "questions are wxYES_NO with wxICON_QUESTION");
static_assert(kErrorStyle == 516, "errors are wxOK with wxICON_ERROR");
