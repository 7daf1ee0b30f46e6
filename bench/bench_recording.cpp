// Throughput of the two recording writers, each beside a plain baseline run in
// the same process: station values per second from DataLogger::Log to the
// files, against snprintf into memory and one write per 5000 lines; messages
// per second from LogMessage into ./log/log.txt, against formatting each line
// and appending it with its own open, write and close.
#include "Common/src/lib/Log.h"
#include "Common/src/lib/Logger.h"
#include "Common/src/lib/UtcDate.h"
#include "Common/src/lib/datalogger.h"
#include "decode/Sensor.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kStations = 8;
constexpr int kLists = 400;
constexpr int kMeasuresPerList = 50;
constexpr int kValuesPerMeasure = 4;
// 400 × 50 × 4 = 80000 values per iteration. Lists rotate over 8 stations, so each station
// receives 50 lists, or 10000 values.
constexpr int64_t kValuesPerRun = int64_t{kLists} * kMeasuresPerList * kValuesPerMeasure;
constexpr int kMessagesPerRun = 20000;

// A sensor with four values per measure, all sharing one timestamp, with quantities 1 to 4 and
// values base, base+0.25, base+0.5, base+0.75. Fixed names keep every line the same shape.
class BenchSensor : public Sensor
{
public:
    BenchSensor(unsigned station, uint32_t timestamp, double base)
        : Sensor(station, 0)
    {
        // Marked valid before the writers see it.
        mValid = true;
        for (int i = 0; i < kValuesPerMeasure; ++i) {
            SensorValue value;
            value.mValue = base + i * 0.25;
            value.mQuantity = 1 + i;
            value.mTimestamp = timestamp;
            mValues.push_back(value);
        }
    }
    unsigned GetValueCount() const override { return kValuesPerMeasure; }
    unsigned GetSid() const override { return 30; }
    const char* GetShortName() const override { return "Anemo"; }
    const char* GetLongName() const override { return "Davis Anemometer [Min/Max]"; }
};

// One batch per list, as a station session delivers them: a chunk every minute.
std::vector<Sensor*> MakeLists()
{
    std::vector<Sensor*> lists;
    // The timestamp grows by 60 for every measure across all lists, giving 20000 distinct
    // timestamps per iteration.
    uint32_t timestamp = 1400000000;
    for (int l = 0; l < kLists; ++l) {
        const unsigned station = static_cast<unsigned>(l % kStations);
        Sensor* head = nullptr;
        // tail always points at the link to fill next, so the first measure needs no special case
        // and order is kept.
        Sensor** tail = &head;
        for (int m = 0; m < kMeasuresPerList; ++m, timestamp += 60) {
            *tail = new BenchSensor(station, timestamp, m * 1.5);
            tail = &(*tail)->mNext;
        }
        lists.push_back(head);
    }
    return lists;
}

void FreeLists(std::vector<Sensor*>& lists)
{
    for (Sensor* head : lists)
        FreeSensorList(head);
    // The vector is cleared so no freed head stays in it.
    lists.clear();
}

// Removes only the directory's direct entries, so each iteration starts without files from the
// previous one.
void RemoveFiles(const char* directory)
{
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        std::filesystem::remove(entry.path());
}

void AppendToFile(const std::string& path, const std::string& text)
{
    // O_APPEND with O_CREAT creates the file on first use and adds to it afterwards. A failed open
    // is silently skipped.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    if (::write(fd, text.data(), text.size()) < 0)
        std::perror(path.c_str());
    ::close(fd);
}

void BM_DataLoggerToFiles(benchmark::State& state)
{
    for (auto _ : state) {
        // Building the lists and removing the files are left out of the timed region.
        state.PauseTiming();
        RemoveFiles("data");
        std::vector<Sensor*> lists = MakeLists();
        state.ResumeTiming();

        DataLogger::Start();
        for (Sensor* head : lists)
            DataLogger::Log(head);
        // Stop is inside the timed region, so the figure includes writing out every value.
        DataLogger::Stop(); // every line is in its file when this returns
    }
    state.SetItemsProcessed(state.iterations() * kValuesPerRun);
}

// The same lines, formatted with snprintf into a buffer per station and
// written with one write per 5000 lines, on the calling thread.
void BM_BaselineSnprintfToFiles(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        RemoveFiles("data");
        std::vector<Sensor*> lists = MakeLists();
        state.ResumeTiming();

        // One pending text per station, with the count of lines it holds since the last write.
        struct Pending
        {
            std::string text;
            int lines = 0;
        };
        std::map<unsigned, Pending> pending;
        uint32_t dateOf = 0;
        char date[32] = {};
        char line[256];
        for (Sensor* head : lists) {
            for (Sensor* s = head; s; s = s->mNext) {
                Pending& station = pending[s->mStationId];
                for (const SensorValue& value : s->mValues) {
                    // The four values of a measure share a timestamp, so the date is formatted
                    // once per measure: 20000 times per iteration, not 80000. An empty date forces
                    // formatting on the first value.
                    if (value.mTimestamp != dateOf || date[0] == '\0') {
                        char civil[UtcDate::kTextSize];
                        UtcDate::FromUnix(value.mTimestamp).Format(civil);
                        std::snprintf(date, sizeof date, "%s UTC", civil);
                        dateOf = value.mTimestamp;
                    }
                    const int n = std::snprintf(line, sizeof line, "%s ; %10u ; %-12s ; %2u ; %-12s ; %8.3f\r\n", date,
                                                value.mTimestamp, s->GetShortName(), s->mIndex,
                                                value.GetQuantityName(), value.mValue);
                    station.text.append(line, static_cast<std::size_t>(n));
                    // Each station gets 10000 lines per iteration, so it is written exactly twice,
                    // at 5000 and at 10000 lines.
                    if (++station.lines >= 5000) {
                        AppendToFile("./data/station_" + std::to_string(s->mStationId) + ".txt", station.text);
                        station.text.clear();
                        station.lines = 0;
                    }
                }
            }
        }
        // Writes any station's remainder below 5000 lines; with the fixed sizes above, nothing is
        // left, because 10000 is a multiple of 5000.
        for (auto& [id, station] : pending)
            if (station.lines > 0)
                AppendToFile("./data/station_" + std::to_string(id) + ".txt", station.text);

        // Freeing the lists is left out of the timed region.
        state.PauseTiming();
        FreeLists(lists);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kValuesPerRun);
}

void BM_LogMessageToFile(benchmark::State& state)
{
    for (auto _ : state) {
        // Only removing the old log is left untimed; Start and Stop are inside the timed region,
        // as with DataLogger.
        state.PauseTiming();
        RemoveFiles("log");
        state.ResumeTiming();

        Logger::Start();
        for (int i = 0; i < kMessagesPerRun; ++i)
            LogMessage("Station %u has disconnected", static_cast<unsigned>(i));
        Logger::Stop(); // every message is in the file when this returns
    }
    state.SetItemsProcessed(state.iterations() * kMessagesPerRun);
}

// The same lines, each formatted and appended with its own open, write and
// close on the calling thread: the file work every log record costs.
void BM_BaselineOpenWriteClosePerLine(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        RemoveFiles("log");
        state.ResumeTiming();

        char civil[UtcDate::kTextSize];
        char line[256];
        for (int i = 0; i < kMessagesPerRun; ++i) {
            // The current time is formatted for every line, as each log record carries its own
            // time.
            UtcDate::FromUnix(std::time(nullptr)).Format(civil);
            const int n = std::snprintf(line, sizeof line, "[%s UTC] Station %u has disconnected\r\n", civil,
                                        static_cast<unsigned>(i));
            // Each line pays its own open, write and close through AppendToFile.
            AppendToFile("./log/log.txt", std::string(line, static_cast<std::size_t>(n)));
        }
    }
    state.SetItemsProcessed(state.iterations() * kMessagesPerRun);
}

// Wall-clock time is used on all four benchmarks. Fixed iteration counts limit how many times the
// files are rewritten.
BENCHMARK(BM_DataLoggerToFiles)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_BaselineSnprintfToFiles)->Unit(benchmark::kMillisecond)->Iterations(8)->UseRealTime();
BENCHMARK(BM_LogMessageToFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();
BENCHMARK(BM_BaselineOpenWriteClosePerLine)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

// Keeps each benchmark's rate so that the ratios can be printed at the end.
class RateReporter : public benchmark::ConsoleReporter
{
public:
    // Keys each rate by function name; without repetitions each benchmark reports one run, so each
    // name gets one entry.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const auto rate = run.counters.find("items_per_second");
            if (rate != run.counters.end())
                mRates[run.run_name.function_name] = rate->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // A ratio above 1 means the measured writer is faster; for example, 400000/s against 200000/s
    // prints 2.00. Nothing is printed when a rate is missing or the baseline's rate is not
    // positive.
    void PrintRatio(const char* label, const std::string& measured, const std::string& baseline) const
    {
        const auto a = mRates.find(measured);
        const auto b = mRates.find(baseline);
        if (a == mRates.end() || b == mRates.end() || b->second <= 0)
            return;
        std::printf("%-44s %12.0f/s vs %12.0f/s  ratio %.2f\n", label, a->second, b->second, a->second / b->second);
    }

private:
    std::map<std::string, double> mRates;
};

} // namespace

int main(int argc, char** argv)
{
    // The toolkit stays initialised for all of main; if it fails, the program exits with 1.
    wxInitializer toolkit;
    // mkdtemp replaces the trailing XXXXXX in the string's own buffer and creates a directory with
    // that unique name.
    std::string scratch = (std::filesystem::temp_directory_path() / "norvane-bench-XXXXXX").string();
    if (!toolkit.IsOk() || mkdtemp(&scratch[0]) == nullptr)
        return 1;
    const std::filesystem::path previous = std::filesystem::current_path();
    // Working inside the scratch directory makes "data", "log", the station files and log.txt all
    // land in it.
    std::filesystem::current_path(scratch);
    std::filesystem::create_directory("data");
    std::filesystem::create_directory("log");

    benchmark::Initialize(&argc, argv);
    RateReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.PrintRatio("station values, DataLogger / baseline", "BM_DataLoggerToFiles", "BM_BaselineSnprintfToFiles");
    reporter.PrintRatio("log messages, LogMessage / baseline", "BM_LogMessageToFile",
                        "BM_BaselineOpenWriteClosePerLine");

    // The previous directory is restored before the scratch directory is removed, so the removed
    // tree is not the current directory.
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(scratch);
    return 0;
}
