#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How a measure's header is written. The short forms carry exactly 2 data
// bytes and index 0; the extended ones 1 to 16 bytes and an index 0-15. The
// one-byte-SID forms reach SIDs 0-107, the two-byte-SID forms 0-5119.
enum class MeasureForm
{
    Shortest, // the smallest form that carries the measure
    Short,
    ShortTwoByteSid,
    Extended,
    ExtendedTwoByteSid,
};

// Appends the header and data of one measure to `out`. False, with `out`
// untouched, when the form cannot carry this SID, index or data length.
bool EncodeMeasure(std::vector<uint8_t>& out, unsigned sid, unsigned index, const uint8_t* data,
                   std::size_t length, MeasureForm form = MeasureForm::Shortest);

// Builds, the way a station does, the record of one data packet: the record
// bytes [kind 1][unused byte][station ID: 2][chunks], where the first chunk
// is [timestamp: 4][N][measures] and each later one [delta: 1][N][measures].
// The packet's frame body is [0][record bytes] (see GetBody), at most
// kMaxBodySize bytes, so that its stored size byte still fits.
class RecordBuilder
{
public:
    static constexpr std::size_t kMaxBodySize = 254;

    explicit RecordBuilder(uint16_t stationId, uint8_t unusedByte = 0);

    // Opens a new chunk at this time: the first chunk of the record carries it
    // whole, a later one as the difference to the chunk before, which must be
    // 0 to 255 s. False, with nothing changed, when it cannot be written or
    // the record has no room for another chunk header.
    bool StartChunk(uint32_t timestamp);

    // Appends one measure to the open chunk. False, with nothing changed, when
    // no chunk is open, the form cannot carry the measure, or the chunk (255
    // bytes of measures at most) or the record has no room for it.
    bool AddMeasure(unsigned sid, unsigned index, const std::vector<uint8_t>& data,
                    MeasureForm form = MeasureForm::Shortest);
    bool AddMeasure(unsigned sid, unsigned index, const uint8_t* data, std::size_t length,
                    MeasureForm form = MeasureForm::Shortest);

    bool HasChunk() const { return mChunkCount > 0; }
    std::size_t GetMeasureCount() const { return mMeasureCount; }
    // Bytes that can still be appended before the body reaches kMaxBodySize.
    std::size_t GetRoom() const;
    const std::vector<uint8_t>& GetRecordBytes() const { return mRecord; }
    // [0][record bytes]: the data packet's frame body.
    std::vector<uint8_t> GetBody() const;

    // Starts over with an empty record for the same station.
    void Clear();

private:
    uint16_t mStationId;
    uint8_t mUnusedByte;
    std::vector<uint8_t> mRecord;
    std::size_t mChunkCount = 0;
    std::size_t mMeasureCount = 0;
    std::size_t mChunkSizeOffset = 0; // where the open chunk's N byte is
    uint32_t mLastTimestamp = 0;
};

// Appends a frame body to a batch in stored form: one size byte S = L + 1
// (L being the body's length), then the body. False for an empty body or one
// longer than RecordBuilder::kMaxBodySize.
bool AppendStoredFrame(std::vector<uint8_t>& stored, const std::vector<uint8_t>& body);
