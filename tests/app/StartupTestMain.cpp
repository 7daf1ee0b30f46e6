// The start-up tests drive WinSvr's own start-up and shutdown, one scenario at
// a time, in an application object that is a WinSvr but starts nothing by itself.
#include "app/WinSvr.h"
#include "gui/support/GuiTestMain.h"

namespace {

class StartupTestApp : public WinSvr
{
public:
    bool OnInit() override { return true; }
    int OnExit() override { return 0; }
};

} // namespace

int main(int argc, char** argv)
{
    return RunGuiTests(argc, argv, new StartupTestApp);
}
