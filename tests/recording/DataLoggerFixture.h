#pragma once

#include "Common/src/lib/LogCapture.h"
#include "Common/src/lib/datalogger.h"
#include "recording/FakeSensor.h"
#include "recording/PinnedClock.h"
#include "recording/ScratchDirectory.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

// A scratch directory with ./data/, the clock pinned (so no station turns
// quiet unless a test moves the clock) and the log captured.
class DataLoggerTest : public ScratchDirectory
{
protected:
    static constexpr std::time_t kStartClock = 1000;

    void SetUp() override
    {
        ScratchDirectory::SetUp();
        std::filesystem::create_directory("data");
    }

    void TearDown() override
    {
        if (mRunning)
            DataLogger::Stop();
        ScratchDirectory::TearDown();
    }

    void Start()
    {
        DataLogger::Start();
        mRunning = true;
    }
    void Stop()
    {
        DataLogger::Stop();
        mRunning = false;
    }

    static Sensor* Measure(unsigned station, unsigned index, const std::string& name, uint32_t timestamp,
                           const std::vector<FakeSensor::Value>& values)
    {
        return new FakeSensor(station, index, name, timestamp, values);
    }

    // A list of `count` measures of station `station`, `valuesEach` values each;
    // value v of measure m holds m (so lines can be told apart).
    static Sensor* Batch(unsigned station, int count, int valuesEach, int firstNumber = 0)
    {
        std::vector<Sensor*> measures;
        for (int m = 0; m < count; ++m) {
            std::vector<FakeSensor::Value> values(static_cast<std::size_t>(valuesEach),
                                                  FakeSensor::Value{24, static_cast<double>(firstNumber + m)});
            measures.push_back(Measure(station, 0, "Q5 Health", 1400000000, values));
        }
        return Chain(measures);
    }

    // Waits until a file holds at least `count` lines; returns how many it holds then.
    static std::size_t WaitForLines(const std::string& path, std::size_t count, int timeoutMs = 5000)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        for (;;) {
            const std::size_t lines = ReadCrLfLines(path).size();
            if (lines >= count || std::chrono::steady_clock::now() >= deadline)
                return lines;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    static void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

    // Returns once the writer has taken every list logged so far: lists are
    // taken in order, and a full batch for a station of its own reaches that
    // station's file at once. Tests that move the clock use it, so that the
    // arrival times are those of the clock before the move.
    void WaitUntilTaken()
    {
        mSyncLines += 5000;
        DataLogger::Log(Batch(kSyncStation, 5000, 1));
        ASSERT_EQ(WaitForLines("./data/station_" + std::to_string(kSyncStation) + ".txt", mSyncLines), mSyncLines);
    }
    static constexpr unsigned kSyncStation = 999;

    PinnedClock mClock{kStartClock};
    LogCapture mCapture;

private:
    bool mRunning = false;
    std::size_t mSyncLines = 0;
};
