/*
 * Tests ParseLinkKey on literal strings and LoadLinkKey on a temporary INI-style file. Parsing
 * accepts exactly 16 hex digits after trimming the blanks around them and turns them to upper
 * case; any other text yields an empty optional. The file tests read the key from the [Link]
 * group. They also check that each failed load logs exactly one error that names the group but
 * never contains the refused text.
 */
#include "link/LinkKey.h"

#include "Common/src/lib/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct KeyCase
{
    const char* why;
    const char* text;
    const char* expected; // nullptr: refused
};

const KeyCase kKeyCases[] = {
    {"upper-case hex", "0123456789ABCDEF", "0123456789ABCDEF"},
    {"lower-case taken as upper-case", "0123456789abcdef", "0123456789ABCDEF"},
    {"surrounding blanks ignored", "  A1B2C3D4E5F60718 ", "A1B2C3D4E5F60718"},
    {"too short", "0123456789ABCDE", nullptr},
    {"too long", "0123456789ABCDEF0", nullptr},
    {"not hex", "0123456789ABCDEG", nullptr},
    {"blank inside", "01234567 9ABCDEF0", nullptr},
    {"empty", "", nullptr},
};

TEST(LinkKey, Parse)
{
    for (const KeyCase& c : kKeyCases) {
        const auto key = ParseLinkKey(c.text);
        if (!c.expected) {
            EXPECT_FALSE(key.has_value()) << c.why;
            continue;
        }
        ASSERT_TRUE(key.has_value()) << c.why;
        EXPECT_EQ(std::string(key->chars.data(), key->chars.size()), c.expected) << c.why;
    }
}

// Writes the file under the test temp directory and deletes it after each test, so no case sees
// another case's file.
class LinkKeyFile : public ::testing::Test
{
protected:
    const std::string mPath = ::testing::TempDir() + "norvane_linkkey_test.ini";
    void Write(const std::string& text) { std::ofstream(mPath) << text; }
    void TearDown() override { std::remove(mPath.c_str()); }
};

TEST_F(LinkKeyFile, ReadFromLinkGroup)
{
    Write("[MainDlg]\nserver-port=10000\n[Link]\nkey=00112233aabbccdd\n");
    const auto key = LoadLinkKey(mPath);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(std::string(key->chars.data(), 16), "00112233AABBCCDD");
}

TEST_F(LinkKeyFile, MissingOrMalformedIsReportedWithoutTheValue)
{
    // Fifteen hex digits, one short, so the value is refused and this text must not appear in the
    // log entry.
    const std::string secretLooking = "00112233AABBCCD";
    Write("[Link]\nkey=" + secretLooking + "\n");
    LogCapture capture;
    EXPECT_FALSE(LoadLinkKey(mPath).has_value());
    const auto entries = capture.GetEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, 'e');
    EXPECT_NE(entries[0].text.find("[Link]"), std::string::npos);
    EXPECT_EQ(entries[0].text.find(secretLooking), std::string::npos);

    // With the file removed the load fails again and adds exactly one more error entry, two in
    // all.
    std::remove(mPath.c_str());
    EXPECT_FALSE(LoadLinkKey(mPath).has_value());
    EXPECT_EQ(capture.GetEntries().size(), 2u);
}

} // namespace
