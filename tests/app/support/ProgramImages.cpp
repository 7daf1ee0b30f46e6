/*
 * Links ./images to the program's picture directory, recording a non-fatal test failure if the
 * link cannot be made.
 */
#include "app/support/ProgramImages.h"

#include <gtest/gtest.h>

#include <filesystem>

void LinkProgramImages()
{
    std::error_code error;
    std::filesystem::create_directory_symlink(NORVANE_IMAGES_DIR, "images", error);
    EXPECT_FALSE(error) << "cannot link ./images: " << error.message();
}
