#include "decode/DataPacketDecoder.h"

#include "Common/src/lib/Log.h"
#include "decode/CorruptionCounter.h"
#include "decode/MeasureHeader.h"
#include "decode/SensorFactory.h"
#include "decode/SensorList.h"

#include <memory>

namespace {

constexpr uint8_t kDataPacket = 0;
constexpr uint8_t kMeasuresRecord = 1;
// Length byte, packet type, record kind: what must be there to classify a record.
constexpr std::size_t kRecordKindSize = 3;
// Everything before the first chunk.
constexpr std::size_t kRecordHeaderSize = 6;
constexpr std::size_t kFirstChunkHeaderSize = 5;
constexpr std::size_t kLaterChunkHeaderSize = 2;
// 2009-01-01 00:00:00 UTC: a station whose clock shows this or earlier has
// not been set by a server yet, so its times are meaningless.
constexpr uint32_t kEarliestTimestamp = 1230768000;

enum class Continuation
{
    NextRecord,
    Stop,
};

uint32_t ReadU32(const uint8_t* bytes)
{
    return (static_cast<uint32_t>(bytes[0]) << 24) | (static_cast<uint32_t>(bytes[1]) << 16) |
           (static_cast<uint32_t>(bytes[2]) << 8) | static_cast<uint32_t>(bytes[3]);
}

// Turns the measures of one chunk into objects. False, reported, when a measure
// runs past the chunk.
bool DecodeMeasures(const uint8_t* bytes, std::size_t size, unsigned stationId, uint32_t timestamp,
                    SensorList& list)
{
    std::size_t offset = 0;
    while (offset < size) {
        MeasureHeader header;
        if (!ReadMeasureHeader(bytes + offset, size - offset, header)) {
            LogError("Corrupted packet found (invalid data chunk)");
            return false;
        }
        const uint8_t* data = bytes + offset + header.headerSize;
        std::unique_ptr<Sensor> sensor(
            CreateSensor(stationId, header.sid, header.index, timestamp, data, header.dataLength));
        if (sensor) {
            if (sensor->mValid)
                list.Append(std::move(sensor));
            else
                ReportCorruptedMeasure(*sensor); // costs the measure, not the record
        }
        offset += header.headerSize + header.dataLength;
    }
    return true;
}

// Decodes the chunks of a record of measures (length above the header) into
// `list`. False, reported, when the record must be dropped.
bool DecodeChunks(const uint8_t* record, std::size_t recordLength, SensorList& list)
{
    const unsigned stationId = (static_cast<unsigned>(record[4]) << 8) | record[5];
    std::size_t offset = kRecordHeaderSize;
    uint32_t timestamp = 0;
    bool first = true;
    do {
        const std::size_t headerSize = first ? kFirstChunkHeaderSize : kLaterChunkHeaderSize;
        if (recordLength - offset < headerSize) {
            LogError("Corrupted packet found (invalid data chunk length)");
            return false;
        }
        const uint8_t* chunk = record + offset;
        const std::size_t measuresSize = chunk[headerSize - 1];
        if (recordLength - offset - headerSize < measuresSize) {
            LogError("Corrupted packet found (invalid data chunk length)");
            return false;
        }
        // A later chunk's time is a difference, modulo 2^32 like the clock.
        timestamp = first ? ReadU32(chunk) : timestamp + chunk[0];
        if (timestamp <= kEarliestTimestamp) {
            LogError("Corrupted packet found (invalid timestamp)");
            return false;
        }
        if (!DecodeMeasures(chunk + headerSize, measuresSize, stationId, timestamp, list))
            return false;
        offset += headerSize + measuresSize;
        first = false;
    } while (offset < recordLength);
    return true;
}

// Decodes the record at the start of `available` bytes, appending its measures
// to `result` only when the whole record is sound.
Continuation DecodeRecord(const uint8_t* record, std::size_t available, SensorList& result)
{
    const std::size_t length = record[0];
    if (length < kRecordKindSize)
        return Continuation::NextRecord; // too short to be a record of measures
    if (available < kRecordKindSize) {
        // Not even its kind is in the buffer: it certainly runs past the end.
        LogError("Corrupted packet found (invalid packet length)");
        return Continuation::Stop;
    }
    if (record[1] != kDataPacket || record[2] != kMeasuresRecord)
        return Continuation::NextRecord;
    if (length > available) {
        LogError("Corrupted packet found (invalid packet length)");
        return Continuation::Stop;
    }
    if (length == kRecordHeaderSize)
        return Continuation::NextRecord; // a record without chunks
    if (length < kRecordHeaderSize) {
        LogError("Corrupted packet found (invalid data chunk length)");
        return Continuation::NextRecord;
    }

    // Measures of a dropped record, earlier sound chunks included, go with it.
    SensorList recordList;
    if (DecodeChunks(record, length, recordList))
        result.Splice(recordList);
    return Continuation::NextRecord;
}

} // namespace

Sensor* DecodeDataPacket(const uint8_t* buffer, std::size_t length)
{
    SensorList result;
    std::size_t offset = 0;
    while (offset < length) {
        const std::size_t recordLength = buffer[offset];
        if (recordLength == 0)
            break;
        if (DecodeRecord(buffer + offset, length - offset, result) == Continuation::Stop)
            break;
        offset += recordLength;
    }
    return result.Release();
}
