#pragma once

class wxWindow;

// Clicks the button with this identifier inside window, as the operator would;
// fails the test when there is none or it is disabled.
void ClickButton(wxWindow* window, int id);
