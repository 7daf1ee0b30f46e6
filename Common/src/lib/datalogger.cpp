#include "Common/src/lib/datalogger.h"

#include "Common/src/lib/AppendFile.h"
#include "Common/src/lib/Log.h"
#include "Common/src/lib/PostGate.h"
#include "Common/src/lib/StationBuffer.h"
#include "Common/src/lib/StationLine.h"
#include "Common/src/lib/WallClock.h"
#include "decode/Sensor.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

DataLogger* DataLogger::mInst = nullptr;

namespace {

constexpr uint32_t kInboxCapacity = 512;
constexpr uint32_t kPopWaitMs = 500;
constexpr std::time_t kQuietSeconds = 3;
// A file that cannot be written keeps its lines waiting, but not without
// bound: past the limit the oldest are dropped, a tenth of the limit at a
// time so that the log gets one message per hundred thousand lines lost.
constexpr std::size_t kKeptLinesLimit = 1000000;
constexpr std::size_t kKeptLinesAfterDrop = 900000;

PostGate gGate;
bool gFailNextStart = false;

std::string StationFilePath(unsigned station)
{
    char path[64];
    std::snprintf(path, sizeof path, "%sstation_%u.txt", "./data/", station);
    return path;
}

} // namespace

DataLogger::DataLogger()
    : wxThread(wxTHREAD_JOINABLE)
    , mInbox(kInboxCapacity)
{
}

DataLogger::~DataLogger()
{
    // Only a writer whose thread never ran can still hold lists here.
    void* item = nullptr;
    while (mInbox.Pop(&item, 1))
        FreeSensorList(static_cast<Sensor*>(item));
}

void DataLogger::FailNextStartForTesting()
{
    gFailNextStart = true;
}

void DataLogger::Start()
{
    wxASSERT_MSG(mInst == 0, "DataLogger::Start");
    if (mInst != 0)
        return;

    mInst = new DataLogger;
    mInst->mRun = true;
    const bool forcedFailure = gFailNextStart;
    gFailNextStart = false;
    if (forcedFailure || mInst->Run() != wxTHREAD_NO_ERROR) {
        // Lists are refused from now on rather than piling up in an inbox
        // that nobody empties until every session blocks on it.
        LogError("Cannot start the station data writer: measurements will not be recorded");
        return;
    }
    mInst->mThreadStarted = true;
    gGate.Open();
}

void DataLogger::Stop()
{
    wxASSERT_MSG(mInst != 0, "DataLogger::Stop");
    if (mInst == 0)
        return;

    gGate.Close();
    mInst->mRun = false;
    if (mInst->mThreadStarted) {
        // An empty list wakes the writer from its wait at once.
        mInst->mInbox.Push(nullptr, 0);
        mInst->Wait(wxTHREAD_WAIT_YIELD);
    }
    delete mInst;
    mInst = nullptr;
}

bool DataLogger::Log(Sensor* head)
{
    PostGate::Pass pass(gGate);
    if (!pass || !mInst->mInbox.Push(head, 0)) {
        FreeSensorList(head);
        return false;
    }
    return true;
}

wxThread::ExitCode DataLogger::Entry()
{
    Buffers buffers;
    void* item = nullptr;
    while (mRun) {
        if (mInbox.Pop(&item, kPopWaitMs))
            Take(static_cast<Sensor*>(item), buffers);
        else
            FlushIdle(buffers);
    }

    // Stop has closed the gate and waited for every poster, so the inbox now
    // holds all there will be. Each of these lists was acknowledged to its
    // station, which has deleted the measurements: they are written too.
    while (mInbox.Pop(&item, 1))
        Take(static_cast<Sensor*>(item), buffers);

    FlushAll(buffers);
    return static_cast<ExitCode>(0);
}

void DataLogger::Take(Sensor* head, Buffers& buffers)
{
    StationLine line;
    while (head) {
        std::unique_ptr<Sensor> sensor(head);
        head = sensor->mNext;

        StationBuffer& buffer = buffers[sensor->mStationId];
        buffer.arrival = WallClock::Now();
        // Only valid measures reach the writer, and a valid one has all its
        // values; the bound is there in case one does not.
        const std::size_t count = std::min<std::size_t>(sensor->GetValueCount(), sensor->mValues.size());
        for (std::size_t i = 0; i < count; ++i) {
            line.Append(buffer.text, *sensor, sensor->mValues[i]);
            ++buffer.lines;
        }

        if (buffer.lines >= buffer.flushAt)
            FlushWhileRunning(sensor->mStationId, buffer);
        if (buffer.failing && buffer.lines > kKeptLinesLimit)
            DropOldestKept(sensor->mStationId, buffer);
    }
}

void DataLogger::FlushIdle(Buffers& buffers)
{
    const std::time_t now = WallClock::Now();
    for (auto& [station, buffer] : buffers)
        if (!buffer.Empty() && now - buffer.arrival >= kQuietSeconds)
            FlushWhileRunning(station, buffer);
}

void DataLogger::FlushAll(Buffers& buffers)
{
    for (auto& [station, buffer] : buffers) {
        if (buffer.Empty())
            continue;
        const AppendFile::Result result = FlushStation(station, buffer);
        if (!result.Ok())
            LogError("Cannot write station file %s (%s): %zu lines lost", StationFilePath(station).c_str(),
                     result.Reason().c_str(), buffer.lines);
    }
}

void DataLogger::DropOldestKept(unsigned station, StationBuffer& buffer)
{
    const std::size_t dropped = buffer.lines - kKeptLinesAfterDrop;
    buffer.DropOldest(dropped);
    LogError("Cannot write station file %s: its %zu oldest waiting lines are dropped", StationFilePath(station).c_str(),
             dropped);
}

AppendFile::Result DataLogger::FlushStation(unsigned station, StationBuffer& buffer)
{
    const std::string path = StationFilePath(station);
    // One write for the whole buffer: the same bytes as one write per line.
    const AppendFile::Result result = AppendFile::Write(path.c_str(), buffer.text.data(), buffer.text.size());
    buffer.DropWritten(result.written);
    return result;
}

void DataLogger::FlushWhileRunning(unsigned station, StationBuffer& buffer)
{
    const AppendFile::Result result = FlushStation(station, buffer);
    if (result.Ok()) {
        if (buffer.failing)
            LogMessage("Station file %s is written again", StationFilePath(station).c_str());
        buffer.failing = false;
        buffer.flushAt = StationBuffer::kFlushLines;
        return;
    }

    if (!buffer.failing)
        LogError("Cannot write station file %s (%s): its %zu waiting lines are kept for another try",
                 StationFilePath(station).c_str(), result.Reason().c_str(), buffer.lines);
    buffer.failing = true;
    // The next try waits for another full batch (or for the station's
    // quiet), so an unwritable file is not reopened for every measure.
    buffer.flushAt = buffer.lines + StationBuffer::kFlushLines;
}
