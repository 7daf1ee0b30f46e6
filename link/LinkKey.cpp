/*
 * Loads the link key: ParseLinkKey trims blanks, requires exactly kLinkKeyLength hex digits and
 * stores them upper-case. ReadLinkKey finds the INI file, reads the [Link] key entry and parses
 * it. LoadLinkKey adds an error message naming only the file, never the value.
 */
#include "link/LinkKey.h"

#include "Common/src/lib/Log.h"

#include <wx/fileconf.h>
#include <wx/filename.h>

#include <cctype>

std::optional<LinkKey> ParseLinkKey(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    const auto last = text.find_last_not_of(" \t\r\n");
    // All-blank or empty text gives npos here; otherwise the span between the first and last
    // non-blank characters must be exactly the key length.
    if (first == std::string::npos || last - first + 1 != kLinkKeyLength)
        return std::nullopt;

    LinkKey key{};
    for (unsigned i = 0; i < kLinkKeyLength; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[first + i]);
        // A blank inside the key fails here too.
        if (!std::isxdigit(c))
            return std::nullopt;
        key.chars[i] = static_cast<char>(std::toupper(c));
    }
    return key;
}

std::optional<LinkKey> ReadLinkKey(const std::string& iniPath)
{
    if (!wxFileName::FileExists(iniPath))
        return std::nullopt;
    // A relative name means the working directory here, not the home directory
    // wxFileConfig would otherwise take it from.
    wxFileName file(wxString::FromUTF8(iniPath));
    // The path is made absolute before wxFileConfig sees it.
    file.MakeAbsolute();
    wxFileConfig config(wxEmptyString, wxEmptyString, file.GetFullPath(), wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    wxString value;
    if (!config.Read(kLinkKeyPath, &value))
        return std::nullopt;
    return ParseLinkKey(std::string(value.utf8_str()));
}

std::optional<LinkKey> LoadLinkKey(const std::string& iniPath)
{
    std::optional<LinkKey> key = ReadLinkKey(iniPath);
    if (!key)
        LogError("No valid link key: set key=<16 hexadecimal digits> in group [Link] of %s; "
                 "until then every station fails authentication",
                 iniPath.c_str());
    return key;
}
