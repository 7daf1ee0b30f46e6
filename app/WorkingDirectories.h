#pragma once

// The directories the program writes into, relative to the working directory.
constexpr const char* kDataDirectory = "./data/";
constexpr const char* kLogDirectory = "./log/";

// Makes sure "./data/" and then "./log/" exist, creating each with permissions
// 0777 (less the umask); "./log/" is only attempted once "./data/" exists.
// False when a directory is missing and cannot be created.
bool CreateWorkingDirectories();
