/*
 * Runs Logger and DataLogger through the same misuse sequence, with an AssertionCatcher gathering
 * the assertions that fire. A second Start and a Stop with nothing running must each add exactly
 * one entry, with the expected condition and message. After that, a normal start and stop must add
 * none.
 */
#include "Common/src/lib/Logger.h"
#include "Common/src/lib/datalogger.h"
#include "recording/AssertionCatcher.h"
#include "recording/ScratchDirectory.h"

#include <gtest/gtest.h>

namespace {

struct WriterCase
{
    const char* name;
    void (*start)();
    void (*stop)();
    const char* startMessage;
    const char* stopMessage;
};

void PrintTo(const WriterCase& c, std::ostream* os)
{
    *os << c.name;
}

const WriterCase kWriterCases[] = {
    {"Logger", &Logger::Start, &Logger::Stop, "Logger::Start", "Logger::Stop"},
    {"DataLogger", &DataLogger::Start, &DataLogger::Stop, "DataLogger::Start", "DataLogger::Stop"},
};

// Inheriting ScratchDirectory puts whatever the writers create into a throwaway working directory.
class WriterAssertionTest : public ScratchDirectory, public ::testing::WithParamInterface<WriterCase>
{
};

TEST_P(WriterAssertionTest, SecondStartAndStrayStopAreCaughtAndHarmless)
{
    const WriterCase& c = GetParam();
    AssertionCatcher catcher;
    // A reference, so each later size check sees the entries added since.
    auto& caught = AssertionCatcher::Caught();

    c.start();
    ASSERT_TRUE(caught.empty());
    c.start();
    ASSERT_EQ(caught.size(), 1u);
    EXPECT_EQ(caught[0].condition, "mInst == 0");
    EXPECT_EQ(caught[0].message, c.startMessage);

    c.stop(); // stops the one writer that runs
    ASSERT_EQ(caught.size(), 1u);
    c.stop();
    ASSERT_EQ(caught.size(), 2u);
    EXPECT_EQ(caught[1].condition, "mInst != 0");
    EXPECT_EQ(caught[1].message, c.stopMessage);

    // The second Stop found nothing running, so this Start must not assert even though the writer
    // ran before.
    c.start(); // and the writer can run again
    c.stop();
    EXPECT_EQ(caught.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Writers, WriterAssertionTest, ::testing::ValuesIn(kWriterCases),
                         [](const ::testing::TestParamInfo<WriterCase>& info) { return info.param.name; });

} // namespace
