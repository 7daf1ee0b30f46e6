#include "gui/support/Screenshot.h"

#include "app/support/EventWait.h"

#include <wx/window.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>

namespace {

// Read straight from the X server: the toolkit's screen device context would
// do, but once it has been read from, windows created afterwards in the same
// process are no longer painted.
wxImage CaptureScreenArea(const wxRect& area)
{
    std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return wxImage();
    std::unique_ptr<XImage, int (*)(XImage*)> shot(
        XGetImage(display.get(), DefaultRootWindow(display.get()), area.GetX(), area.GetY(),
                  static_cast<unsigned>(area.GetWidth()), static_cast<unsigned>(area.GetHeight()), AllPlanes,
                  ZPixmap),
        [](XImage* image) { return XDestroyImage(image); });
    if (!shot)
        return wxImage();

    wxImage image(area.GetWidth(), area.GetHeight(), false);
    for (int y = 0; y < area.GetHeight(); ++y)
        for (int x = 0; x < area.GetWidth(); ++x) {
            // A TrueColor visual, 8 bits a channel: 0x00RRGGBB.
            const unsigned long pixel = XGetPixel(shot.get(), x, y);
            image.SetRGB(x, y, (pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff);
        }
    return image;
}

bool SamePicture(const wxImage& a, const wxImage& b)
{
    return a.IsOk() && b.IsOk() && a.GetSize() == b.GetSize()
           && std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
}

} // namespace

wxImage CaptureWindow(wxWindow* window)
{
    window->Refresh();
    window->Update();
    // The window is mapped and painted some time after it is shown, later
    // still on a busy machine: wait until two pictures in a row agree and
    // show something.
    std::string ignored;
    wxImage previous;
    wxImage current = CaptureScreenArea(window->GetScreenRect());
    for (int attempt = 0; attempt < 60; ++attempt) {
        if (SamePicture(previous, current) && LooksRendered(current, &ignored))
            break;
        RunEventsFor(150);
        previous = current;
        current = CaptureScreenArea(window->GetScreenRect());
    }
    return current;
}

bool LooksRendered(const wxImage& image, std::string* why)
{
    std::ostringstream reason;
    if (!image.IsOk() || image.GetWidth() < 50 || image.GetHeight() < 50) {
        *why = "no picture, or a tiny one";
        return false;
    }
    std::map<unsigned long, long> counts;
    long dark = 0;
    const unsigned char* rgb = image.GetData();
    const long pixels = static_cast<long>(image.GetWidth()) * image.GetHeight();
    for (long i = 0; i < pixels; ++i, rgb += 3) {
        ++counts[(static_cast<unsigned long>(rgb[0]) << 16) | (rgb[1] << 8) | rgb[2]];
        if (rgb[0] + rgb[1] + rgb[2] < 3 * 100)
            ++dark;
    }
    long background = 0;
    for (const auto& entry : counts)
        background = std::max(background, entry.second);
    const double otherShare = 1.0 - static_cast<double>(background) / pixels;
    reason << counts.size() << " colours, " << otherShare * 100 << "% unlike the background, " << dark
           << " dark pixels";
    *why = reason.str();
    return counts.size() >= 16 && otherShare >= 0.02 && dark >= 50;
}

std::string SaveScreenshot(const wxImage& image, const std::string& name)
{
    std::filesystem::create_directories(NORVANE_SCREENSHOT_DIR);
    const std::string path = std::string(NORVANE_SCREENSHOT_DIR) + "/" + name + ".png";
    image.SaveFile(path, wxBITMAP_TYPE_PNG);
    return path;
}
