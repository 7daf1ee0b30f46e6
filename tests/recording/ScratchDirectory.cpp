/*
 * Gives each test a fresh directory from mkdtemp as its working directory, then restores the
 * previous directory and deletes the tree in TearDown. The free helpers read a file whole, or
 * split it at CR LF.
 */
#include "recording/ScratchDirectory.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

void ScratchDirectory::SetUp()
{
    mPrevious = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "norvane-recording-XXXXXX").string();
    // mkdtemp rewrites the trailing XXXXXX in place, which is why it gets the string's own buffer;
    // a null return fails the setup.
    ASSERT_NE(mkdtemp(&pattern[0]), nullptr);
    mScratch = pattern;
    std::filesystem::current_path(mScratch);
}

void ScratchDirectory::TearDown()
{
    std::filesystem::current_path(mPrevious);
    std::error_code ignored;
    std::filesystem::remove_all(mScratch, ignored);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> ReadCrLfLines(const std::string& path)
{
    const std::string text = ReadFile(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Only CR LF ends a line, so text after the last CR LF is dropped: "a\r\nb" yields just "a",
    // and a file with no CR LF yields nothing.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}
