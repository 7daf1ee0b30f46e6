/*
 * Test helpers: an object that keeps a fresh temporary directory as the working directory for its
 * lifetime, plus whole-file readers and a writer and a reader that splits a file at CR LF.
 */
#include "tests/support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

TempWorkDir::TempWorkDir()
{
    // Kept so that the destructor can go back to it.
    mPrevious = std::filesystem::current_path().string();
    std::string pattern = std::filesystem::temp_directory_path().string() + "/norvane-test-XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        ADD_FAILURE() << "cannot make a temporary directory";
    mPath = buffer.data();
    std::filesystem::current_path(mPath);
}

TempWorkDir::~TempWorkDir()
{
    std::error_code ignored;
    // The working directory is left first, so the removal does not take away the process's current
    // directory.
    std::filesystem::current_path(mPrevious, ignored);
    std::filesystem::remove_all(mPath, ignored);
}

std::string ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteWholeFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::vector<std::string> ReadCrLfLines(const std::string& path)
{
    const std::string text = ReadWholeFile(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Each pass takes the text up to the next CR LF; for "a\r\nb" only "a" is returned.
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}
