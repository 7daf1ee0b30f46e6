/*
 * Turns the program's arguments into StationOptions through a fixed table of option rows. Each row
 * pairs an option name with whether it takes a value and a setter closure built by Number, Text,
 * SignalQuality or Flag. ParseStationOptions hands each argument to ApplyArgument, which splits
 * it, finds the row, checks whether a value is present and runs the setter. The first error ends
 * parsing. Only after every argument is applied does it check that the consecutive station IDs fit
 * in 16 bits.
 */
#include "tools/station/cli/StationOptions.h"

#include <charconv>
#include <functional>

namespace {

// A number in [low, high], written in decimal digits only.
bool ParseNumber(const std::string& text, unsigned long low, unsigned long high, unsigned long& out)
{
    if (text.empty())
        return false;
    unsigned long value = 0;
    const char* end = text.data() + text.size();
    // from_chars in base 10 takes no sign, no whitespace and no prefix, so "+5", " 5" and "0x5"
    // all fail. Leading zeros are accepted, so "070" gives 70. A value too large for unsigned long
    // fails with an error instead of wrapping.
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Testing stop against end refuses trailing text, such as "12abc", that from_chars would
    // otherwise stop short of.
    if (error != std::errc() || stop != end || value < low || value > high)
        return false;
    out = value;
    return true;
}

// Sets a field from an option's value; returns an error text, empty on success.
using Setter = std::function<std::string(const std::string& value, StationOptions& options)>;

template <typename Field>
Setter Number(Field StationOptions::*field, unsigned long low, unsigned long high, const char* what)
{
    // The member pointer, bounds and label are captured by value, so the closure stays valid
    // inside the static table. The cast below cannot truncate, because each row's high bound fits
    // its field, for example 65535 for the uint16_t port.
    return [=](const std::string& value, StationOptions& options) -> std::string {
        unsigned long number = 0;
        if (!ParseNumber(value, low, high, number))
            return std::string(what) + " must be a number from " + std::to_string(low) + " to " +
                   std::to_string(high);
        options.*field = static_cast<Field>(number);
        return {};
    };
}

Setter Text(std::string StationOptions::*field, const char* what)
{
    return [=](const std::string& value, StationOptions& options) -> std::string {
        // An empty value such as "--host=" is refused here rather than left to fall back to the
        // default.
        if (value.empty())
            return std::string(what) + " must not be empty";
        options.*field = value;
        return {};
    };
}

Setter SignalQuality()
{
    return [](const std::string& value, StationOptions& options) -> std::string {
        unsigned long number = 0;
        // The value is first limited to 0-99, then 32-98 is excluded. So 31 and 99 pass, while 50
        // is refused.
        if (!ParseNumber(value, 0, 99, number) || (number > 31 && number != 99))
            return "the signal quality must be 0 to 31, or 99 for no reading";
        options.signalQuality = static_cast<uint8_t>(number);
        return {};
    };
}

Setter Flag(bool StationOptions::*field)
{
    // The value is ignored; ApplyArgument has already refused "--load=..." for rows that take
    // none. Repeating a flag just sets it again.
    return [=](const std::string&, StationOptions& options) -> std::string {
        options.*field = true;
        return {};
    };
}

struct OptionRow
{
    const char* name;
    bool takesValue;
    Setter set;
};

const std::vector<OptionRow>& OptionTable()
{
    // Built once on the first call. The names carry no "--", and the lookup below needs an exact,
    // case-sensitive match.
    static const std::vector<OptionRow> rows = {
        {"host", true, Text(&StationOptions::host, "the host")},
        {"port", true, Number(&StationOptions::port, 1, 65535, "the port")},
        {"station", true, Number(&StationOptions::firstStation, 0, 65535, "the station ID")},
        {"key-file", true, Text(&StationOptions::keyFile, "the key file")},
        {"rssi", true, SignalQuality()},
        {"batches", true, Number(&StationOptions::batches, 1, 1000000, "the batch count")},
        {"packets", true, Number(&StationOptions::packets, 0, kMaxPacketsPerBatch, "the packet count")},
        {"stations", true, Number(&StationOptions::stations, 1, kMaxStations, "the station count")},
        {"timeout", true, Number(&StationOptions::replyTimeoutSeconds, 1, 3600, "the timeout")},
        {"load", false, Flag(&StationOptions::load)},
        {"help", false, Flag(&StationOptions::help)},
        {"version", false, Flag(&StationOptions::version)},
    };
    return rows;
}

const OptionRow* FindOption(const std::string& name)
{
    for (const OptionRow& row : OptionTable())
        if (name == row.name)
            return &row;
    return nullptr;
}

std::string ApplyArgument(const std::string& arg, StationOptions& options)
{
    // A prefix test: rfind starting at position 0 only matches "--" at the very start.
    if (arg.rfind("--", 0) != 0)
        return "unexpected argument '" + arg + "'";
    const std::size_t equals = arg.find('=');
    // The name runs from after "--" to the first '=', and the value is everything after that '='.
    // "--port=80" gives name "port" and value "80", and "--host=a=b" gives value "a=b".
    const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const OptionRow* row = FindOption(name);
    if (!row)
        return "unknown option '--" + name + "'";
    if (row->takesValue && equals == std::string::npos)
        return "--" + name + " needs a value (--" + name + "=...)";
    if (!row->takesValue && equals != std::string::npos)
        return "--" + name + " takes no value";
    const std::string problem = row->set(row->takesValue ? arg.substr(equals + 1) : std::string(), options);
    // Setter errors are prefixed with the option, so "--port=0" reports "--port: the port must be
    // a number from 1 to 65535".
    return problem.empty() ? problem : "--" + name + ": " + problem;
}

} // namespace

ParsedOptions ParseStationOptions(const std::vector<std::string>& args)
{
    ParsedOptions parsed;
    for (const std::string& arg : args) {
        // Setters only assign, so a repeated option keeps its last value.
        parsed.error = ApplyArgument(arg, parsed.options);
        if (!parsed.error.empty())
            return parsed;
    }
    const StationOptions& options = parsed.options;
    // Stations is at least 1 by its row's range, so subtracting 1 cannot wrap. With
    // --station=65000 --stations=600, the last ID would be 65599, and the error says there is room
    // for 536.
    if (options.firstStation + static_cast<unsigned long>(options.stations) - 1 > 65535) {
        parsed.error = "--stations: station IDs " + std::to_string(options.firstStation) + " and up leave room for " +
                       std::to_string(65536 - options.firstStation) + " stations at most";
        return parsed;
    }
    // Ok is set only when every argument and the station range have passed, so main never sees
    // half-checked options as valid.
    parsed.ok = true;
    return parsed;
}

std::string StationUsage()
{
    // The packet range shown comes from kMaxPacketsPerBatch itself, so the help text follows that
    // constant.
    return "Usage: norvane-station [options]\n"
           "A station that speaks the link protocol: it connects, runs the handshake, sends\n"
           "batches of realistic measures of all thirty sensor types, prints what it sent\n"
           "and what came back, and hangs up with \"+++\".\n"
           "\n"
           "  --host=HOST        server address (default 127.0.0.1)\n"
           "  --port=N           server port (default 10000)\n"
           "  --station=ID       station ID 0-65535, 0 being the Tarnwell relay (default 1)\n"
           "  --key-file=PATH    link key: a file holding the 16 hexadecimal digits, or an\n"
           "                     INI file with key=... in group [Link]\n"
           "                     (default: settings.ini in the working directory)\n"
           "  --rssi=Q           modem signal quality 0-31, or 99 for no reading (default 20)\n"
           "  --batches=N        batches per station (default 1)\n"
           "  --packets=N        data packets per batch, 0-" + std::to_string(kMaxPacketsPerBatch) +
           " (default 3)\n"
           "  --stations=K       K concurrent stations with consecutive IDs from --station on;\n"
           "                     more than one means a load test (default 1)\n"
           "  --load             load test: totals, rates and ACK latency percentiles\n"
           "                     instead of a line per batch\n"
           "  --timeout=S        seconds to wait for each reply (default 20)\n"
           "  --help             this text\n"
           "  --version          the program's version\n"
           "\n"
           "Exit status: 0 when every batch was acknowledged, 1 when any was not or a\n"
           "connection failed, 2 for a usage or key error.\n";
}
