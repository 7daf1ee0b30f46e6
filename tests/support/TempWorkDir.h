#pragma once

#include <string>
#include <vector>

// Makes a fresh directory and makes it the working directory for the life of
// the object (the server's files are all relative to it); removes it after.
class TempWorkDir
{
public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    const std::string& GetPath() const { return mPath; }

private:
    std::string mPrevious;
    std::string mPath;
};

// The whole content of a file, or an empty string when it cannot be read.
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& content);
// The lines of a file split at CR LF, without the line ends; a last line
// without CR LF is left out.
std::vector<std::string> ReadCrLfLines(const std::string& path);
