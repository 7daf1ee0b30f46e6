/*
 * Turns bare file names into paths under the images directory, relative to the working directory,
 * and loads them as PNG icons or bitmaps. Each loader returns an empty object that is not OK when
 * the file cannot be read.
 */
#include "gui/ImageFiles.h"

#include <wx/image.h>
#include <wx/string.h>

namespace {

constexpr const char* kImageDirectory = "./images//";

wxString ImagePath(const char* fileName)
{
    return wxString(kImageDirectory) + fileName;
}

} // namespace

wxIcon LoadImageIcon(const char* fileName)
{
    return wxIcon(ImagePath(fileName), wxBITMAP_TYPE_PNG);
}

wxBitmap LoadImageIconAsBitmap(const char* fileName)
{
    wxBitmap bitmap;
    const wxIcon icon = LoadImageIcon(fileName);
    // If the icon fails to load, the bitmap stays default-constructed, so the caller gets an empty
    // bitmap instead of a copy of a bad icon.
    if (icon.IsOk())
        bitmap.CopyFromIcon(icon);
    return bitmap;
}

wxBitmap LoadImageBitmap(const char* fileName)
{
    const wxImage image(ImagePath(fileName), wxBITMAP_TYPE_PNG);
    return image.IsOk() ? wxBitmap(image) : wxBitmap();
}
