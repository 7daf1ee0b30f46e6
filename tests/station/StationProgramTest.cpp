// The norvane-station program as tests and operators use it: its exit status
// and what it prints.
#include "bench/service/BaselineServer.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

namespace {

// Written to the key file in SetUp. The short key file holds this key without its last digit, so
// the check at the end of ExitStatusAndOutput catches either key being printed.
constexpr const char* kKey = "A1B2C3D4E5F60718";

struct ProgramRun
{
    int status = -1;
    std::string output; // stdout and stderr
};

// Runs the program through the shell with stderr merged into stdout and reads all of it. The
// status stays -1 when popen fails or the program does not exit normally, for example when it is
// ended by a signal.
ProgramRun RunProgram(const std::string& arguments)
{
    ProgramRun run;
    const std::string command = std::string(NORVANE_STATION_PROGRAM) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer;
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class StationProgram : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test starts its own BaselineServer, so the runs that connect have a server to talk
        // to.
        ASSERT_TRUE(mServer.Start());
        std::ofstream(mKeyFile) << kKey << "\n";
        std::ofstream(mShortKeyFile) << "[Link]\nkey=A1B2C3D4E5F6071\n";
    }
    void TearDown() override
    {
        mServer.Stop();
        std::remove(mKeyFile.c_str());
        std::remove(mShortKeyFile.c_str());
    }
    // Points a run at this test's server port and leaves the host at the program's default.
    std::string Server() const { return "--port=" + std::to_string(mServer.GetPort()); }

    BaselineServer mServer;
    const std::string mKeyFile = ::testing::TempDir() + "norvane_station_program_key";
    const std::string mShortKeyFile = ::testing::TempDir() + "norvane_station_program_short_key";
};

struct ProgramCase
{
    const char* why;
    std::string arguments; // {server} and {key} are filled in
    int status;
    std::vector<const char*> printed;
};

TEST_F(StationProgram, ExitStatusAndOutput)
{
    // Status 0 is expected when every batch is ACKed and for help or version. Status 1 is expected
    // when the program cannot connect, and status 2 for a refused option or key. Three packets of
    // thirty measures give 90 measures and 162 values. Three stations from ID 10 with four
    // single-packet batches each give 12 batches.
    const ProgramCase cases[] = {
        {"one station, every batch ACKed", "{server} {key} --batches=2", 0,
         {"station 1: connected", "challenge received", "batch 1: 3 data packets, 90 measures, 162 values",
          "batch 2:", "-> ACK after", "hang-up \"+++\" sent", "2 of 2 sent, 2 ACK"}},
        {"load test of three stations", "{server} {key} --stations=3 --station=10 --batches=4 --packets=1", 0,
         {"3 stations (IDs 10-12) x 4 batches x 1 data packet", "12 of 12 sent, 12 ACK", "batches/s", "values/s",
          "p50", "p90", "p99", "max"}},
        {"load flag with one station", "{server} {key} --load", 0, {"batches/s", "p99"}},
        {"nothing listens", "--port=1 {key}", 1, {"FAILED: cannot connect", "NOT every batch"}},
        {"unknown option", "{server} {key} --frobnicate", 2, {"unknown option '--frobnicate'"}},
        {"key file missing", "{server} --key-file=/nonexistent/key", 2, {"/nonexistent/key"}},
        {"key file with a short key", "{server} {shortkey}", 2, {"no valid link key"}},
        {"help", "--help", 0, {"Usage: norvane-station", "--stations=K"}},
        {"version", "--version", 0, {"norvane-station "}},
    };
    for (const ProgramCase& c : cases) {
        SCOPED_TRACE(c.why);
        std::string arguments = c.arguments;
        for (const auto& [field, value] : {std::pair<std::string, std::string>{"{server}", Server()},
                                           {"{key}", "--key-file=" + mKeyFile},
                                           {"{shortkey}", "--key-file=" + mShortKeyFile}}) {
            // Only the first occurrence of each placeholder is replaced.
            const auto at = arguments.find(field);
            if (at != std::string::npos)
                arguments.replace(at, field.size(), value);
        }
        const ProgramRun run = RunProgram(arguments);
        EXPECT_EQ(run.status, c.status) << run.output;
        for (const char* text : c.printed)
            EXPECT_NE(run.output.find(text), std::string::npos) << "missing '" << text << "' in:\n" << run.output;
        // The key is a secret: never on the screen, not even a bad one.
        EXPECT_EQ(run.output.find("A1B2C3D4E5F6071"), std::string::npos) << run.output;
    }
}

} // namespace
