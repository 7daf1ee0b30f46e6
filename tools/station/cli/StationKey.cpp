#include "tools/station/cli/StationKey.h"

#include <wx/log.h>

#include <fstream>

namespace {

// The first meaningful line of a file, as a bare key; nothing when that line
// is anything else (an INI group header, for instance).
std::optional<LinkKey> ReadBareKey(std::istream& in)
{
    std::string line;
    while (std::getline(in, line)) {
        const auto first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#' || line[first] == ';')
            continue;
        return ParseLinkKey(line);
    }
    return std::nullopt;
}

} // namespace

StationKeyResult LoadStationKey(const std::string& keyFile)
{
    const std::string path = keyFile.empty() ? std::string(kSettingsFile) : keyFile;
    StationKeyResult result;
    std::ifstream in(path);
    if (!in) {
        result.error = keyFile.empty()
                           ? "no link key: give --key-file=PATH, or put key=<16 hexadecimal digits> in group "
                             "[Link] of settings.ini in the working directory"
                           : "cannot read the key file " + path;
        return result;
    }
    result.key = ReadBareKey(in);
    if (!result.key) {
        // The toolkit would name a malformed line, which might be the key, on
        // stderr: keep it quiet.
        wxLogNull quiet;
        result.key = ReadLinkKey(path);
    }
    if (!result.key)
        result.error = "no valid link key in " + path +
                       ": expected 16 hexadecimal digits on a line, or key=<16 hexadecimal digits> in group [Link]";
    return result;
}
