#pragma once

#include "decode/Sensor.h"

#include <cstddef>
#include <cstdint>

// Decodes the stored data packets of one accepted batch into measures.
//
// The buffer holds records back to back, each starting with its length byte L,
// which counts the whole record, itself included:
//
//   offset  size   field
//   0       1      L
//   1       1      packet type, 0 for a data packet
//   2       1      record kind, 1 for a record of measures
//   3       1      not used by the server
//   4       2      station ID
//   6       L - 6  chunks, filling the record exactly
//
// The first chunk of a record is [timestamp: 4][N: 1][N bytes of measures],
// each later one [delta to the previous chunk's timestamp: 1][N: 1][measures].
// Measures are a header (see MeasureHeader.h) followed by their data. Integers
// are big-endian and unsigned.
//
// Returns the valid measures in packet order as a list the caller owns (free it
// with FreeSensorList), or null. A malformed record is reported through
// LogError and costs only itself; a record running past the end of the buffer
// ends the decoding; a length byte of 0 ends it silently. The buffer is only
// read, never past `length`, and not kept. Safe to call from several threads.
Sensor* DecodeDataPacket(const uint8_t* buffer, std::size_t length);
