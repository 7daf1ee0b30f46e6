#pragma once

#include "link/AuthCodes.h"

#include <array>
#include <optional>
#include <string>

// The shared link key: 16 hexadecimal digits, held upper-case as the stations
// hold it. It is a secret: never log, show or write it anywhere but its setting.
struct LinkKey
{
    std::array<char, kLinkKeyLength> chars;
};

// The setting's place: group [Link], key "key" of settings.ini in the working directory.
constexpr const char* kSettingsFile = "settings.ini";
constexpr const char* kLinkKeyPath = "/Link/key";

// 16 hex digits (lower-case taken as upper-case, surrounding blanks ignored),
// or nothing when the text is anything else.
std::optional<LinkKey> ParseLinkKey(const std::string& text);

// Reads the key from an INI file's [Link] key; nothing when the file, the
// entry or a valid value is missing. Reports nothing.
std::optional<LinkKey> ReadLinkKey(const std::string& iniPath = kSettingsFile);

// ReadLinkKey that reports a missing or malformed key through LogError, saying
// where to set it (without ever quoting the value).
std::optional<LinkKey> LoadLinkKey(const std::string& iniPath = kSettingsFile);
