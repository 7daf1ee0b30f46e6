#pragma once

#include <cstddef>
#include <ctime>
#include <string>

// The lines of one station that wait for its file, kept by the station data
// writer's thread only.
struct StationBuffer
{
    // A station's lines go to its file once this many have gathered.
    static constexpr std::size_t kFlushLines = 5000;

    std::string text;                // whole lines, each ending in CR LF
    std::size_t lines = 0;           // how many lines text holds
    std::time_t arrival = 0;         // wall-clock second of the station's last measure
    std::size_t flushAt = kFlushLines; // line count that calls for the next flush
    bool failing = false;            // the last flush failed and that was reported

    bool Empty() const { return lines == 0; }
    void Clear();

    // Drops the first `count` lines (all when count >= lines).
    void DropOldest(std::size_t count);
    // Drops the first `bytes` bytes, which a partial write did get into the
    // file; a line cut in two by that keeps its rest.
    void DropWritten(std::size_t bytes);
};
