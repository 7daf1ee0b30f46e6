#pragma once

#include "Common/src/lib/AppendFile.h"
#include "Common/src/lib/BoundedQueue.h"

#include <wx/thread.h>

#include <atomic>
#include <map>

class Sensor;
struct StationBuffer;

// The station data writer: a single joinable thread that takes the measure
// lists of the station sessions from its inbox, turns every value into one
// line, keeps the lines per station and appends them to
// ./data/station_<id>.txt once 5000 have gathered, once the station has been
// quiet for about 3 seconds, and at Stop.
class DataLogger : public wxThread
{
public:
    static void Start();
    // Refuses further lists, writes every list already accepted and every
    // buffered line, then ends the writer. A file that still cannot be written
    // is reported with the number of lines lost.
    static void Stop();

    // Hands a measure list (head, or nullptr for an empty list) to the writer,
    // waiting while 512 lists wait. true: the writer owns the list now.
    // false: no writer runs (before Start, after Stop, or its thread could not
    // be started); the list has been freed.
    static bool Log(Sensor* head);

    // Makes the next Start behave as if the thread could not be created.
    static void FailNextStartForTesting();

    ~DataLogger() override;

protected:
    ExitCode Entry() override;

private:
    using Buffers = std::map<unsigned, StationBuffer>;

    DataLogger();
    void Take(Sensor* head, Buffers& buffers);
    void FlushIdle(Buffers& buffers);
    void FlushAll(Buffers& buffers);
    // Appends a station's buffered lines to its file; what could not be
    // written stays in the buffer.
    AppendFile::Result FlushStation(unsigned station, StationBuffer& buffer);
    // A flush before the stop: reports the first failure of a run of
    // failures, and the recovery, and spaces the next tries out.
    void FlushWhileRunning(unsigned station, StationBuffer& buffer);
    // Keeps what an unwritable file waits for within bounds.
    void DropOldestKept(unsigned station, StationBuffer& buffer);

    static DataLogger* mInst;

    std::atomic<bool> mRun{false};
    BoundedQueue mInbox;
    bool mThreadStarted = false;
};
