/*
 * Builds a stored batch by filling RecordBuilder records round after round with the realistic
 * samples. Each full record is moved into the batch, and filling stops when the next record would
 * pass the byte limit.
 */
#include "tools/packets/RealisticBatch.h"

#include "tools/packets/RealisticSamples.h"
#include "tools/packets/RecordBuilder.h"

#include <utility>

namespace {

class BatchFiller
{
public:
    BatchFiller(uint16_t stationId, std::size_t maxStoredBytes)
        : mRecord(stationId)
        , mMaxStoredBytes(maxStoredBytes)
    {
    }

    // Adds a round's worth of measures; false once the batch is full.
    bool AddRound(uint32_t timestamp)
    {
        // A chunk cannot start when the record has no room or the time step does not fit its byte.
        // The record is then flushed and a new one started; false means the batch is full.
        if (!mRecord.StartChunk(timestamp) && !(Flush() && mRecord.StartChunk(timestamp)))
            return false;
        for (const SampleMeasure& sample : RealisticSamples()) {
            if (mRecord.AddMeasure(sample.sid, sample.index, sample.data))
                continue;
            if (!Flush() || !mRecord.StartChunk(timestamp) ||
                !mRecord.AddMeasure(sample.sid, sample.index, sample.data))
                return false;
        }
        return true;
    }

    // The record still being filled is never flushed, so the batch holds only whole records.
    RealisticBatch Take() { return std::move(mBatch); }

private:
    // Moves the record being filled into the batch; false when it does not fit.
    bool Flush()
    {
        const std::vector<uint8_t> body = mRecord.GetBody();
        // Counts one size byte plus the body, as AppendStoredFrame writes it.
        if (mBatch.stored.size() + 1 + body.size() > mMaxStoredBytes)
            return false;
        AppendStoredFrame(mBatch.stored, body);
        ++mBatch.recordCount;
        mBatch.measureCount += mRecord.GetMeasureCount();
        mRecord.Clear();
        return true;
    }

    RecordBuilder mRecord;
    std::size_t mMaxStoredBytes;
    RealisticBatch mBatch;
};

} // namespace

RealisticBatch BuildRealisticBatch(uint16_t stationId, uint32_t firstTimestamp, std::size_t maxStoredBytes,
                                   unsigned intervalSeconds)
{
    BatchFiller filler(stationId, maxStoredBytes);
    for (uint32_t timestamp = firstTimestamp; filler.AddRound(timestamp); timestamp += intervalSeconds) {
    }
    return filler.Take();
}
