/*
 * Checks LoadStationKey on key files written to a temporary path. Bare keys and INI files must
 * yield the key in upper case, and malformed files must yield no key and an error naming the file.
 * Errors must not quote the file's content, a missing file must be named, and with no path the key
 * must come from settings.ini in the working directory.
 */
#include "tools/station/cli/StationKey.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

class StationKeyFile : public ::testing::Test
{
protected:
    // The stream truncates the file on every call, so each table row sees only its own content.
    void Write(const std::string& text) { std::ofstream(mPath, std::ios::binary) << text; }
    // Removes the file after each test; within ReadTable it is simply rewritten for each row.
    void TearDown() override { std::remove(mPath.c_str()); }

    const std::string mPath = ::testing::TempDir() + "norvane_station_key_test";
};

struct KeyFileCase
{
    const char* why;
    const char* content;
    const char* expected; // nullptr: no key
};

// A key is sixteen hex digits and is upper-cased on return. Blank lines, lines starting with # or
// ;, surrounding spaces and a CR LF are skipped. In an INI file only key= inside the [Link] group
// counts.
const KeyFileCase kCases[] = {
    {"bare key", "0123456789ABCDEF\n", "0123456789ABCDEF"},
    {"bare key without a line end", "0123456789ABCDEF", "0123456789ABCDEF"},
    {"bare key, lower-case, CR LF", "a1b2c3d4e5f60718\r\n", "A1B2C3D4E5F60718"},
    {"bare key after blank and comment lines", "\n# the test rig's key\n; spare\n  FEDCBA9876543210  \n",
     "FEDCBA9876543210"},
    {"INI file", "[MainDlg]\nserver-port=10000\n[Link]\nkey=00112233AABBCCDD\n", "00112233AABBCCDD"},
    {"INI file whose first line is a comment", "# settings\n[Link]\nkey=00112233aabbccdd\n", "00112233AABBCCDD"},
    {"bare key one digit short", "0123456789ABCDE\n", nullptr},
    {"bare key with a non-hex digit", "0123456789ABCDEG\n", nullptr},
    {"INI file with the key in another group", "[Other]\nkey=00112233AABBCCDD\n", nullptr},
    {"INI file with a short key", "[Link]\nkey=00112233AABBCCD\n", nullptr},
    {"empty file", "", nullptr},
};

TEST_F(StationKeyFile, ReadTable)
{
    for (const KeyFileCase& c : kCases) {
        Write(c.content);
        const StationKeyResult result = LoadStationKey(mPath);
        if (!c.expected) {
            EXPECT_FALSE(result.key.has_value()) << c.why;
            // A refusal must name the path that was read.
            EXPECT_NE(result.error.find(mPath), std::string::npos) << c.why << ": " << result.error;
            continue;
        }
        ASSERT_TRUE(result.key.has_value()) << c.why << ": " << result.error;
        EXPECT_EQ(std::string(result.key->chars.data(), result.key->chars.size()), c.expected) << c.why;
    }
}

TEST_F(StationKeyFile, ErrorsNeverQuoteTheFile)
{
    const std::string almostKey = "0123456789ABCDE";
    Write("[Link]\nkey=" + almostKey + "\n");
    const StationKeyResult result = LoadStationKey(mPath);
    ASSERT_FALSE(result.key.has_value());
    // The near-key from the file must not appear in the message, so even a malformed key is not
    // echoed.
    EXPECT_EQ(result.error.find(almostKey), std::string::npos) << result.error;
}

TEST_F(StationKeyFile, MissingFileIsNamed)
{
    const StationKeyResult result = LoadStationKey(mPath + ".absent");
    EXPECT_FALSE(result.key.has_value());
    EXPECT_NE(result.error.find(mPath + ".absent"), std::string::npos) << result.error;
}

// Without --key-file the working directory's settings.ini holds the key.
TEST_F(StationKeyFile, DefaultsToSettingsIniOfTheWorkingDirectory)
{
    // The checks are held back until the directory is restored, so a failing check cannot leave
    // the process in the temporary directory. The ASSERTs before chdir stop the test before
    // anything has changed.
    char previous[4096];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    char pattern[] = "/tmp/norvane-station-key-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    ASSERT_EQ(chdir(pattern), 0);

    // The first call runs with no settings.ini present, and its error must point at both
    // settings.ini and --key-file.
    const StationKeyResult missing = LoadStationKey("");
    std::ofstream("settings.ini") << "[Link]\nkey=0011223344556677\n";
    const StationKeyResult found = LoadStationKey("");

    std::remove("settings.ini");
    ASSERT_EQ(chdir(previous), 0);
    rmdir(pattern);

    EXPECT_FALSE(missing.key.has_value());
    EXPECT_NE(missing.error.find("settings.ini"), std::string::npos) << missing.error;
    EXPECT_NE(missing.error.find("--key-file"), std::string::npos) << missing.error;
    ASSERT_TRUE(found.key.has_value()) << found.error;
    // Only the first 16 chars, the length of a key, are compared.
    EXPECT_EQ(std::string(found.key->chars.data(), 16), "0011223344556677");
}

} // namespace
