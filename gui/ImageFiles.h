#pragma once

#include <wx/bitmap.h>
#include <wx/icon.h>

// The program's pictures, PNG files read at run time from "./images//" in the
// working directory. A file that is missing or unreadable gives an empty
// picture; the toolkit reports the failed load through its own error log.
wxIcon LoadImageIcon(const char* fileName);
wxBitmap LoadImageIconAsBitmap(const char* fileName);
wxBitmap LoadImageBitmap(const char* fileName);
