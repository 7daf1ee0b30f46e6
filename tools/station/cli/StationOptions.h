#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the station simulator is asked to do, from its command line.
struct StationOptions
{
    std::string host = "127.0.0.1";
    uint16_t port = 10000;
    uint16_t firstStation = 1;
    std::string keyFile;          // empty: the working directory's settings.ini
    uint8_t signalQuality = 20;   // the modem's reading: 0-31, or 99 for none
    unsigned batches = 1;         // per station
    unsigned packets = 3;         // data packets per batch
    unsigned stations = 1;        // concurrent stations, IDs from firstStation on
    bool load = false;            // summary and rates instead of a line per batch
    unsigned replyTimeoutSeconds = 20;
    bool help = false;
    bool version = false;

    // More than one station always runs as a load test.
    bool IsLoadMode() const { return load || stations > 1; }
};

// The most data packets a batch may hold: even at the largest frame size
// (255 bytes stored) they stay within the server's 99744 bytes per batch.
constexpr unsigned kMaxPacketsPerBatch = 99744 / 255;

// Each station runs on a thread of its own.
constexpr unsigned kMaxStations = 1000;

struct ParsedOptions
{
    bool ok = false;
    std::string error; // says which argument was wrong and why, when !ok
    StationOptions options;
};

// Parses the arguments after the program name. Options take the form
// --name=value (flags stand alone); anything else is refused.
ParsedOptions ParseStationOptions(const std::vector<std::string>& args);

// The --help text.
std::string StationUsage();
