// norvane-serverd: the station service for machines without a display.
#include "app/serverd/DaemonApp.h"
#include "app/serverd/DaemonOptions.h"

#include <wx/init.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const DaemonOptions options = ParseDaemonOptions(std::vector<std::string>(argv + 1, argv + argc));
    switch (options.action) {
    case DaemonOptions::Action::Help:
        std::fputs(DaemonUsage(), stdout);
        return 0;
    case DaemonOptions::Action::Version:
        std::printf("norvane-serverd (Norvane Data Server) 2.1.0\n");
        return 0;
    case DaemonOptions::Action::Error:
        std::fprintf(stderr, "norvane-serverd: %s\n\n%s", options.error.c_str(), DaemonUsage());
        return 2;
    case DaemonOptions::Action::Serve:
        break;
    }

    wxApp::SetInstance(new DaemonApp(options.port));
    // Only the program's name: the options have been read above.
    int toolkitArgc = 1;
    return wxEntry(toolkitArgc, argv);
}
