#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the headless server was asked to do on its command line.
struct DaemonOptions
{
    enum class Action { Serve, Help, Version, Error };

    Action action = Action::Serve;
    uint32_t port = 10000;
    std::string error; // for Action::Error: what was wrong
};

// Reads the arguments (without the program's name): --port=N (1-65535),
// --help, --version.
DaemonOptions ParseDaemonOptions(const std::vector<std::string>& arguments);

const char* DaemonUsage();
