/*
 * Encodes measures in one of four header forms and builds a measures record chunk by chunk. Clear
 * writes the record header. StartChunk opens a chunk with a full or a delta timestamp and a size
 * byte, and AddMeasure appends an encoded measure and raises that byte. GetBody puts the packet
 * type in front, and AppendStoredFrame puts a size byte in front of a body for the stored form.
 */
#include "tools/packets/RecordBuilder.h"

namespace {

constexpr uint8_t kDataPacket = 0;
constexpr uint8_t kMeasuresRecord = 1;
// A record's first chunk has four timestamp bytes and the size byte; a later chunk has one
// time-step byte and the size byte.
constexpr std::size_t kFirstChunkHeaderSize = 5;
constexpr std::size_t kLaterChunkHeaderSize = 2;
// The chunk size byte holds the byte total of the chunk's measures, so this limit caps bytes, not
// measures.
constexpr std::size_t kMaxChunkMeasures = 255;

constexpr std::size_t kShortDataLength = 2;
constexpr std::size_t kMaxExtendedDataLength = 16;
constexpr unsigned kMaxIndex = 15;

// The four header forms: which SIDs they reach, whether an extension byte
// (index and data length) follows the SID, and the first byte's base value.
struct FormLayout
{
    MeasureForm form;
    bool twoByteSid;
    bool extended;
    unsigned firstByteBase;
    unsigned sidLimit;
};
// Example: SID 300 in ShortTwoByteSid gives 108 + (300 >> 8) = 109, then 300 & 0xFF = 44; SID 5 in
// Short is the single byte 5.
constexpr FormLayout kLayouts[] = {
    {MeasureForm::Short, false, false, 0, 108},
    {MeasureForm::ShortTwoByteSid, true, false, 108, 5120},
    {MeasureForm::Extended, false, true, 128, 108},
    {MeasureForm::ExtendedTwoByteSid, true, true, 236, 5120},
};

const FormLayout* FindLayout(MeasureForm form)
{
    for (const FormLayout& layout : kLayouts)
        if (layout.form == form)
            return &layout;
    return nullptr;
}

// The short forms are used only when the data is two bytes with index 0; otherwise an extended
// form is used. SIDs below 108 get the one-byte-SID forms.
MeasureForm ShortestForm(unsigned sid, unsigned index, std::size_t length)
{
    const bool oneByteSid = sid < kLayouts[0].sidLimit;
    if (length == kShortDataLength && index == 0)
        return oneByteSid ? MeasureForm::Short : MeasureForm::ShortTwoByteSid;
    return oneByteSid ? MeasureForm::Extended : MeasureForm::ExtendedTwoByteSid;
}

bool CanCarry(const FormLayout& layout, unsigned sid, unsigned index, std::size_t length)
{
    if (sid >= layout.sidLimit)
        return false;
    if (!layout.extended)
        return index == 0 && length == kShortDataLength;
    return index <= kMaxIndex && length >= 1 && length <= kMaxExtendedDataLength;
}

} // namespace

bool EncodeMeasure(std::vector<uint8_t>& out, unsigned sid, unsigned index, const uint8_t* data,
                   std::size_t length, MeasureForm form)
{
    if (form == MeasureForm::Shortest)
        form = ShortestForm(sid, index, length);
    const FormLayout* layout = FindLayout(form);
    if (!layout || !CanCarry(*layout, sid, index, length))
        return false;
    if (layout->twoByteSid) {
        out.push_back(static_cast<uint8_t>(layout->firstByteBase + (sid >> 8)));
        out.push_back(static_cast<uint8_t>(sid & 0xFF));
    } else {
        out.push_back(static_cast<uint8_t>(layout->firstByteBase + sid));
    }
    if (layout->extended)
        out.push_back(static_cast<uint8_t>((index << 4) | (length - 1)));
    out.insert(out.end(), data, data + length);
    return true;
}

RecordBuilder::RecordBuilder(uint16_t stationId, uint8_t unusedByte)
    : mStationId(stationId)
    , mUnusedByte(unusedByte)
{
    Clear();
}

void RecordBuilder::Clear()
{
    // Writes the record type, then the spare byte, then the station id high byte first.
    mRecord = {kMeasuresRecord, mUnusedByte, static_cast<uint8_t>(mStationId >> 8),
               static_cast<uint8_t>(mStationId & 0xFF)};
    mChunkCount = 0;
    mMeasureCount = 0;
    mChunkSizeOffset = 0;
    mLastTimestamp = 0;
}

std::size_t RecordBuilder::GetRoom() const
{
    // The body adds the packet type byte in front of the record.
    return kMaxBodySize - 1 - mRecord.size();
}

bool RecordBuilder::StartChunk(uint32_t timestamp)
{
    const bool first = mChunkCount == 0;
    if (GetRoom() < (first ? kFirstChunkHeaderSize : kLaterChunkHeaderSize))
        return false;
    if (first) {
        for (int shift = 24; shift >= 0; shift -= 8)
            mRecord.push_back(static_cast<uint8_t>(timestamp >> shift));
    } else {
        // A later chunk stores only the step from the previous chunk's time, 0 to 255; an earlier
        // time or a wider step is refused.
        if (timestamp < mLastTimestamp || timestamp - mLastTimestamp > 255)
            return false;
        mRecord.push_back(static_cast<uint8_t>(timestamp - mLastTimestamp));
    }
    // Remembered so that AddMeasure can raise the size byte of the open chunk.
    mChunkSizeOffset = mRecord.size();
    mRecord.push_back(0);
    mLastTimestamp = timestamp;
    ++mChunkCount;
    return true;
}

bool RecordBuilder::AddMeasure(unsigned sid, unsigned index, const std::vector<uint8_t>& data,
                               MeasureForm form)
{
    return AddMeasure(sid, index, data.data(), data.size(), form);
}

bool RecordBuilder::AddMeasure(unsigned sid, unsigned index, const uint8_t* data, std::size_t length,
                               MeasureForm form)
{
    if (!HasChunk())
        return false;
    std::vector<uint8_t> measure;
    if (!EncodeMeasure(measure, sid, index, data, length, form))
        return false;
    // Nothing is appended when the measure would overrun the body or the chunk's 255-byte total;
    // the record stays as it was.
    const std::size_t chunkMeasures = mRecord[mChunkSizeOffset] + measure.size();
    if (measure.size() > GetRoom() || chunkMeasures > kMaxChunkMeasures)
        return false;
    mRecord.insert(mRecord.end(), measure.begin(), measure.end());
    mRecord[mChunkSizeOffset] = static_cast<uint8_t>(chunkMeasures);
    ++mMeasureCount;
    return true;
}

std::vector<uint8_t> RecordBuilder::GetBody() const
{
    std::vector<uint8_t> body;
    body.reserve(mRecord.size() + 1);
    body.push_back(kDataPacket);
    body.insert(body.end(), mRecord.begin(), mRecord.end());
    return body;
}

bool AppendStoredFrame(std::vector<uint8_t>& stored, const std::vector<uint8_t>& body)
{
    if (body.empty() || body.size() > RecordBuilder::kMaxBodySize)
        return false;
    // S = L + 1, so a 20-byte body is stored as 21 followed by the 20 bytes.
    stored.push_back(static_cast<uint8_t>(body.size() + 1));
    stored.insert(stored.end(), body.begin(), body.end());
    return true;
}
