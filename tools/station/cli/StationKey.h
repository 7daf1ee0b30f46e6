#pragma once

#include "link/LinkKey.h"

#include <optional>
#include <string>

struct StationKeyResult
{
    std::optional<LinkKey> key;
    std::string error; // where the key was looked for, never the key itself
};

// The link key from keyFile, or from settings.ini in the working directory when
// keyFile is empty. A key file holds either the 16 hexadecimal digits on a
// line of their own (blank lines and lines starting with '#' or ';' skipped)
// or an INI file with key=... in group [Link].
StationKeyResult LoadStationKey(const std::string& keyFile);
