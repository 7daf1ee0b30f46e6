#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// A station's batch of data packets in stored form (size byte S = L + 1, then
// the frame body), as the decoder receives it.
struct RealisticBatch
{
    std::vector<uint8_t> stored;
    std::size_t recordCount = 0;
    std::size_t measureCount = 0;
};

// The batch of a station that reads every sensor of RealisticSamples() once a
// round, rounds intervalSeconds apart from firstTimestamp on.
// Records are filled as a station fills them: a round's measures share a
// chunk, a record takes as many chunks as fit, a measure that does not fit
// starts the next record. Holds as many whole records as fit in maxStoredBytes.
RealisticBatch BuildRealisticBatch(uint16_t stationId, uint32_t firstTimestamp, std::size_t maxStoredBytes,
                                   unsigned intervalSeconds = 60);
