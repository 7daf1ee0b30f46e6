#pragma once

#include <wx/image.h>

#include <string>

class wxWindow;

// What the screen shows of a top-level window (its frame, menus and status
// bar included), once the pending drawing has been done.
wxImage CaptureWindow(wxWindow* window);

// A rendered window, not a blank or single-coloured area: several colours,
// and a fair share of pixels (text, borders, images) unlike the background.
bool LooksRendered(const wxImage& image, std::string* why);

// Saves the picture as <build directory>/screenshots/<name>.png for a person to
// look at; returns the path.
std::string SaveScreenshot(const wxImage& image, const std::string& name);
