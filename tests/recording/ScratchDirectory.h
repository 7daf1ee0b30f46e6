#pragma once

#include "tests/support/TempWorkDir.h"

#include <gtest/gtest.h>

#include <memory>

// Each test runs in a fresh, empty working directory of its own, removed after.
class ScratchDirectory : public ::testing::Test
{
protected:
    void SetUp() override { mWorkDir = std::make_unique<TempWorkDir>(); }
    void TearDown() override { mWorkDir.reset(); }

private:
    std::unique_ptr<TempWorkDir> mWorkDir;
};
