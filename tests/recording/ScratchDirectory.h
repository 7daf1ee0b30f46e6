#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Runs each test in a fresh empty working directory (the writers use paths
// relative to it) and removes it afterwards.
class ScratchDirectory : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::filesystem::path mPrevious;
    std::filesystem::path mScratch;
};

// Whole content of a file; empty when it does not exist.
std::string ReadFile(const std::string& path);
// Lines of a file split at CR LF, without the line ends.
std::vector<std::string> ReadCrLfLines(const std::string& path);
