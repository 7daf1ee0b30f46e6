/*
 * Parses the service's command line into a DaemonOptions and supplies the usage text. The first
 * help, version or unknown argument ends parsing. Each valid --port= overwrites the port, so the
 * last one wins.
 */
#include "app/serverd/DaemonOptions.h"

namespace {

bool ParsePort(const std::string& text, uint32_t* port)
{
    // At most five digits and nothing else rules out signs, blanks and values too large for stoul,
    // so stoul cannot throw here.
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const unsigned long value = std::stoul(text);
    // Five digits still allow up to 99999, so "70000" fails here, and "0" or "00000" fail as zero.
    if (value < 1 || value > 65535)
        return false;
    *port = static_cast<uint32_t>(value);
    return true;
}

} // namespace

DaemonOptions ParseDaemonOptions(const std::vector<std::string>& arguments)
{
    static const std::string kPortOption = "--port=";
    DaemonOptions options;
    for (const std::string& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            options.action = DaemonOptions::Action::Help;
            return options;
        }
        if (argument == "--version") {
            options.action = DaemonOptions::Action::Version;
            return options;
        }
        if (argument.compare(0, kPortOption.size(), kPortOption) == 0) {
            if (!ParsePort(argument.substr(kPortOption.size()), &options.port)) {
                options.action = DaemonOptions::Action::Error;
                options.error = "invalid port in '" + argument + "': give a number from 1 to 65535";
                return options;
            }
            continue;
        }
        // Anything else is unknown, including a bare "--port" without '=', since its first seven
        // characters differ from the prefix.
        options.action = DaemonOptions::Action::Error;
        options.error = "unknown argument '" + argument + "'";
        return options;
    }
    // With no arguments, the defaults that DaemonOptions sets are returned unchanged.
    return options;
}

const char* DaemonUsage()
{
    return "Usage: norvane-serverd [--port=N] [--help] [--version]\n"
           "\n"
           "Runs the Norvane Data Server's station service without a window.\n"
           "\n"
           "  --port=N     TCP port the stations call (1-65535, default 10000)\n"
           "  --help       show this text\n"
           "  --version    show the version\n"
           "\n"
           "Files, relative to the working directory: settings.ini ([Link] key=<16 hex\n"
           "digits>), ./data/station_<id>.txt, ./log/log.txt. Every log line is also\n"
           "printed here. SIGTERM or SIGINT stop the server cleanly.\n";
}
