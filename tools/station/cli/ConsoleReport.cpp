/*
 * Turns station events and run results into text: ConsoleEvents prints one line per event through
 * PrintLine, which holds mMutex so lines from concurrent station threads never mix, while
 * FormatUtc, FormatBatchLine and FormatSummary only build strings for the caller to print. Of the
 * events, only Failed prints when mDetailed is false.
 */
#include "tools/station/cli/ConsoleReport.h"

#include <cstdarg>
#include <ctime>
#include <utility>

namespace {

// The attribute lets the compiler check the arguments against the format as it does for printf.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string Format(const char* format, ...)
{
    // Text longer than 511 characters is cut off by vsnprintf, which still ends the buffer with a
    // null byte.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

struct ReplyName
{
    StationClient::Reply reply;
    const char* text;
};
constexpr ReplyName kReplyNames[] = {
    {StationClient::Reply::Ack, "ACK"},
    {StationClient::Reply::Nack, "NACK"},
    {StationClient::Reply::Other, "a reply that is neither ACK nor NACK"},
    {StationClient::Reply::None, "no reply"},
};

const char* NameOf(StationClient::Reply reply)
{
    for (const ReplyName& name : kReplyNames)
        if (name.reply == reply)
            return name.text;
    // Reached only for a Reply value that is not in kReplyNames.
    return "?";
}

std::string Plural(std::size_t count, const char* one, const char* many)
{
    // Plural(1, "batch", "batches") gives "1 batch"; a count of 0 takes the plural, "0 batches".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

std::string DescribeClockOffset(const HandshakeFigures& figures)
{
    // serverClock is widened to 64 bits before the subtraction, so the difference is signed and
    // cannot overflow: a server at 1003 and a local clock at 1000 give 3, printed as "3 s ahead of
    // this computer".
    const int64_t ahead = figures.serverClock - figures.localClock;
    if (ahead == 0)
        return "same second as this computer";
    return Format("%lld s %s of this computer", static_cast<long long>(ahead < 0 ? -ahead : ahead),
                  ahead > 0 ? "ahead" : "behind");
}

} // namespace

ConsoleEvents::ConsoleEvents(std::FILE* out, std::string server, bool detailed)
    : mOut(out)
    , mServer(std::move(server))
    , mDetailed(detailed)
{
}

void ConsoleEvents::PrintLine(uint16_t station, const std::string& text)
{
    // Held through the flush, so each line is written whole before another thread can print.
    std::lock_guard<std::mutex> lock(mMutex);
    std::fprintf(mOut, "station %u: %s\n", station, text.c_str());
    // Flushed at once so each line shows up as it happens even when out is a file or a pipe.
    std::fflush(mOut);
}

void ConsoleEvents::Connected(uint16_t station)
{
    if (mDetailed)
        PrintLine(station, "connected to " + mServer);
}

void ConsoleEvents::HandshakeDone(uint16_t station, const HandshakeFigures& figures)
{
    if (mDetailed)
        PrintLine(station, "challenge received, server clock " + FormatUtc(figures.serverClock) + " (" +
                               DescribeClockOffset(figures) + "); authentication response sent");
}

void ConsoleEvents::BatchAnswered(uint16_t station, const BatchFigures& batch, StationClient::Reply reply,
                                  double latencyMs)
{
    if (mDetailed)
        PrintLine(station, FormatBatchLine(batch, reply, latencyMs));
}

void ConsoleEvents::HungUp(uint16_t station)
{
    if (mDetailed)
        PrintLine(station, "hang-up \"+++\" sent");
}

void ConsoleEvents::Failed(uint16_t station, const std::string& what)
{
    // Printed whatever mDetailed is, so a load test still shows its failures.
    PrintLine(station, "FAILED: " + what);
}

std::string FormatUtc(int64_t unixSeconds)
{
    const std::time_t time = static_cast<std::time_t>(unixSeconds);
    std::tm utc{};
    // gmtime_r fills the local tm instead of a shared static one, so station threads can call this
    // at once; a time it cannot convert gives "?".
    if (!gmtime_r(&time, &utc))
        return "?";
    char text[32];
    // The format needs 23 characters plus the null byte, well within the 32 of text.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &utc);
    return text;
}

std::string FormatBatchLine(const BatchFigures& batch, StationClient::Reply reply, double latencyMs)
{
    return Format("batch %u: %s, %s, %s, %s -> %s after %.2f ms", batch.number,
                  Plural(batch.packets, "data packet", "data packets").c_str(),
                  Plural(batch.measures, "measure", "measures").c_str(),
                  Plural(batch.values, "value", "values").c_str(), Plural(batch.bytes, "byte", "bytes").c_str(),
                  NameOf(reply), latencyMs);
}

std::string FormatSummary(const LoadPlan& plan, const LoadResult& result, bool loadMode)
{
    std::string text;
    // Every station is meant to send plan.station.batches batches: 4 stations of 5 batches expect
    // 20.
    const unsigned expected = plan.stations * plan.station.batches;
    if (loadMode) {
        const unsigned first = plan.station.stationId;
        // First ID 100 with 3 stations gives "IDs 100-102"; a single station gives "ID 100".
        const std::string ids = plan.stations == 1 ? Format("ID %u", first)
                                                   : Format("IDs %u-%u", first, first + plan.stations - 1);
        text += Format("load test: %s (%s) x %s x %s -> %s:%u\n",
                       Plural(plan.stations, "station", "stations").c_str(), ids.c_str(),
                       Plural(plan.station.batches, "batch", "batches").c_str(),
                       Plural(plan.station.packets, "data packet", "data packets").c_str(), plan.station.host.c_str(),
                       plan.station.port);
    }
    // Printed in both modes; failedStations is set against the number of stations in the plan.
    text += Format("batches: %u of %u sent, %u ACK, %u NACK, %u unanswered; %u of %s failed\n",
                   result.batchesSent, expected, result.acks, result.nacks, result.unanswered, result.failedStations,
                   Plural(plan.stations, "station", "stations").c_str());
    if (loadMode) {
        const LatencySummary& latency = result.ackLatencyMs;
        // Rates and latencies appear only in load mode, and the rates count only ACKed batches and
        // values.
        text += Format("throughput: %.1f batches/s, %.1f values/s (ACKed, over %.3f s)\n", result.BatchesPerSecond(),
                       result.ValuesPerSecond(), result.elapsedSeconds);
        text += Format("ACK latency: p50 %.3f ms, p90 %.3f ms, p99 %.3f ms, max %.3f ms (%zu ACKs)\n", latency.p50,
                       latency.p90, latency.p99, latency.max, latency.count);
    }
    // The verdict comes from LoadResult::AllAcknowledged, so a run with no outcomes never counts
    // as acknowledged.
    text += result.AllAcknowledged(plan.station.batches) ? "result: every batch was acknowledged\n"
                                                         : "result: NOT every batch was acknowledged\n";
    return text;
}
