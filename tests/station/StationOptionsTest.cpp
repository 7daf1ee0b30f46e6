/*
 * Checks ParseStationOptions against a table of argument lists. Accepted lists carry a predicate
 * that the parsed options must satisfy. Refused lists carry text their error must contain, usually
 * the offending argument. A last test checks that StationUsage names every option.
 */
#include "tools/station/cli/StationOptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct OptionsCase
{
    const char* why;
    std::vector<std::string> args;
    // Checks the parsed options; null for an argument list that is refused.
    std::function<bool(const StationOptions&)> holds;
    // The empty default is found in any string, so only refused rows need to set it.
    const char* errorMentions = ""; // for refused lists
};

// Value options take the --name=value form. Numbers are plain decimal digits, with no sign, no
// tail and no empty value, and flags refuse any value. The bounds tried are port 1 to 65535,
// station 0 to 65535, rssi 0 to 31 or 99, batches from 1, packets 0 to 391, and stations 1 to
// 1000. The last ID must stay at most 65535: station 65531 with 5 stations ends at 65535 and
// passes, while 65532 with 5 would need 65536 and is refused, naming --stations.
const OptionsCase kCases[] = {
    {"no arguments: every default",
     {},
     [](const StationOptions& o) {
         // IsLoadMode is true when load is set or stations is above one; the defaults give
         // neither.
         return o.host == "127.0.0.1" && o.port == 10000 && o.firstStation == 1 && o.keyFile.empty() &&
                o.signalQuality == 20 && o.batches == 1 && o.packets == 3 && o.stations == 1 && !o.load &&
                !o.IsLoadMode() && o.replyTimeoutSeconds == 20 && !o.help && !o.version;
     }},
    {"every value option",
     {"--host=station.example", "--port=10001", "--station=12", "--key-file=/tmp/k", "--rssi=31", "--batches=7",
      "--packets=0", "--timeout=3"},
     [](const StationOptions& o) {
         // Every value option is set at once, so this shows that none of them overrides another.
         return o.host == "station.example" && o.port == 10001 && o.firstStation == 12 && o.keyFile == "/tmp/k" &&
                o.signalQuality == 31 && o.batches == 7 && o.packets == 0 && o.replyTimeoutSeconds == 3;
     }},
    {"several stations mean a load test", {"--stations=50"},
     [](const StationOptions& o) { return o.stations == 50 && !o.load && o.IsLoadMode(); }},
    {"--load alone is a load test of one station", {"--load"},
     [](const StationOptions& o) { return o.stations == 1 && o.load && o.IsLoadMode(); }},
    {"flags", {"--help", "--version"}, [](const StationOptions& o) { return o.help && o.version; }},
    {"later value wins", {"--port=1", "--port=2"}, [](const StationOptions& o) { return o.port == 2; }},
    {"station 0 is the Tarnwell relay", {"--station=0"}, [](const StationOptions& o) { return o.firstStation == 0; }},
    {"highest port and station", {"--port=65535", "--station=65535"},
     [](const StationOptions& o) { return o.port == 65535 && o.firstStation == 65535; }},
    {"no modem reading", {"--rssi=99"}, [](const StationOptions& o) { return o.signalQuality == 99; }},
    {"signal quality 0", {"--rssi=0"}, [](const StationOptions& o) { return o.signalQuality == 0; }},
    {"most packets that always fit a batch", {"--packets=391"},
     [](const StationOptions& o) { return o.packets == 391; }},
    {"last station ID reached exactly", {"--station=65531", "--stations=5"},
     [](const StationOptions& o) { return o.stations == 5; }},

    {"port 0", {"--port=0"}, nullptr, "--port"},
    {"port past 16 bits", {"--port=65536"}, nullptr, "--port"},
    {"station past 16 bits", {"--station=65536"}, nullptr, "--station"},
    {"signal quality between 31 and 99", {"--rssi=32"}, nullptr, "--rssi"},
    {"signal quality past 99", {"--rssi=100"}, nullptr, "--rssi"},
    {"no batches", {"--batches=0"}, nullptr, "--batches"},
    {"a batch the server cannot hold", {"--packets=392"}, nullptr, "--packets"},
    {"no stations", {"--stations=0"}, nullptr, "--stations"},
    {"too many threads", {"--stations=1001"}, nullptr, "--stations"},
    {"station IDs past 65535", {"--station=65532", "--stations=5"}, nullptr, "--stations"},
    {"negative number", {"--batches=-1"}, nullptr, "--batches"},
    {"number with a tail", {"--port=10000x"}, nullptr, "--port"},
    {"number with a sign", {"--port=+10"}, nullptr, "--port"},
    {"empty number", {"--port="}, nullptr, "--port"},
    {"value option without a value", {"--port"}, nullptr, "--port"},
    {"flag with a value", {"--load=yes"}, nullptr, "--load"},
    {"unknown option", {"--stationz=3"}, nullptr, "--stationz"},
    {"bare word", {"10000"}, nullptr, "10000"},
    {"single dash", {"-h"}, nullptr, "-h"},
    {"empty host", {"--host="}, nullptr, "--host"},
    {"empty key file", {"--key-file="}, nullptr, "--key-file"},
};

TEST(StationOptions, ParseTable)
{
    // Rows are checked in order; an accepted row that fails to parse stops the rest of the table
    // through ASSERT_TRUE.
    for (const OptionsCase& c : kCases) {
        const ParsedOptions parsed = ParseStationOptions(c.args);
        if (c.holds) {
            ASSERT_TRUE(parsed.ok) << c.why << ": " << parsed.error;
            EXPECT_TRUE(c.holds(parsed.options)) << c.why;
        } else {
            EXPECT_FALSE(parsed.ok) << c.why;
            EXPECT_NE(parsed.error.find(c.errorMentions), std::string::npos)
                << c.why << ": the error does not name the argument: " << parsed.error;
        }
    }
}

TEST(StationOptions, UsageNamesEveryOption)
{
    // Each option must appear in the usage text, written with = where it takes a value.
    const std::string usage = StationUsage();
    for (const char* option : {"--host=", "--port=", "--station=", "--key-file=", "--rssi=", "--batches=",
                               "--packets=", "--stations=", "--load", "--timeout=", "--help", "--version"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

} // namespace
