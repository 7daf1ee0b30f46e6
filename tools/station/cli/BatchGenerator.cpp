#include "tools/station/cli/BatchGenerator.h"

#include "tools/packets/RealisticSamples.h"
#include "tools/packets/RecordBuilder.h"

BatchGenerator::BatchGenerator(uint16_t stationId)
    : mStationId(stationId)
{
}

GeneratedBatch BatchGenerator::Make(unsigned packetCount, uint32_t now)
{
    const std::vector<SampleMeasure>& samples = RealisticSamples();
    GeneratedBatch batch;
    RecordBuilder record(mStationId);
    for (unsigned packet = 0; packet < packetCount; ++packet) {
        const uint32_t roundTime = now - (packetCount - 1 - packet) * kRoundSeconds;
        record.Clear();
        record.StartChunk(roundTime);
        // Up to the end of the round, or until the record is full; every
        // reading is at most 19 bytes, so an empty record always takes one.
        do {
            const SampleMeasure& sample = samples[mNextSample];
            if (!record.AddMeasure(sample.sid, sample.index, sample.data))
                break;
            batch.valueCount += sample.values.size();
            mNextSample = (mNextSample + 1) % samples.size();
        } while (mNextSample != 0);
        batch.measureCount += record.GetMeasureCount();
        batch.bodies.push_back(record.GetBody());
    }
    return batch;
}
