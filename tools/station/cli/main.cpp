// norvane-station: a station on the command line, for checking an
// installation, and for tests and load measurements.
#include "tools/station/cli/ConsoleReport.h"
#include "tools/station/cli/LoadRunner.h"
#include "tools/station/cli/StationKey.h"
#include "tools/station/cli/StationOptions.h"

#include <wx/init.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// These exit codes are the ones the usage text promises.
constexpr int kAllAcknowledged = 0;
constexpr int kNotAllAcknowledged = 1;
constexpr int kUsageError = 2;

// Copies the options into a LoadPlan: one station template starting at firstStation, plus a count
// of stations.
LoadPlan MakePlan(const StationOptions& options, const LinkKey& key)
{
    LoadPlan plan;
    plan.stations = options.stations;
    plan.station.host = options.host;
    plan.station.port = options.port;
    plan.station.stationId = options.firstStation;
    plan.station.key = key;
    plan.station.signalQuality = options.signalQuality;
    plan.station.batches = options.batches;
    plan.station.packets = options.packets;
    // Seconds become milliseconds. The 3600-second ceiling gives at most 3600000, which fits in an
    // int.
    plan.station.replyTimeoutMs = static_cast<int>(options.replyTimeoutSeconds * 1000);
    return plan;
}

} // namespace

int main(int argc, char** argv)
{
    // argv + 1 skips the program name, as ParseStationOptions expects.
    const ParsedOptions parsed = ParseStationOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok) {
        std::fprintf(stderr, "norvane-station: %s\n(see norvane-station --help)\n", parsed.error.c_str());
        return kUsageError;
    }
    const StationOptions& options = parsed.options;
    // Help and version return before any key is loaded, so they work without a key file.
    if (options.help) {
        std::fputs(StationUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("norvane-station %s\n", NORVANE_VERSION);
        return 0;
    }
    // Reading an INI key file goes through the toolkit's configuration
    // classes, which expect it to be initialised.
    wxInitializer toolkit;
    if (!toolkit.IsOk()) {
        std::fprintf(stderr, "norvane-station: cannot initialise the toolkit\n");
        return kUsageError;
    }
    // An empty keyFile stands for settings.ini in the working directory. A missing or unreadable
    // key is reported as a usage error with status 2.
    const StationKeyResult key = LoadStationKey(options.keyFile);
    if (!key.key) {
        std::fprintf(stderr, "norvane-station: %s\n", key.error.c_str());
        return kUsageError;
    }

    const LoadPlan plan = MakePlan(options, *key.key);
    const bool loadMode = options.IsLoadMode();
    // The third argument, !loadMode, follows the usage text: a line per batch normally, a summary
    // instead in load mode.
    ConsoleEvents events(stdout, options.host + ":" + std::to_string(options.port), !loadMode);
    const LoadResult result = RunLoad(plan, events);
    std::fputs(FormatSummary(plan, result, loadMode).c_str(), stdout);
    // Each station is expected to have every one of its options.batches batches acknowledged.
    return result.AllAcknowledged(options.batches) ? kAllAcknowledged : kNotAllAcknowledged;
}
