// The window tests run outside the main loop of a bare application object;
// the windows under test are created by the tests themselves.
#include "gui/support/GuiTestMain.h"

#include <wx/app.h>

namespace {

class WindowTestApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

int main(int argc, char** argv)
{
    return RunGuiTests(argc, argv, new WindowTestApp);
}
