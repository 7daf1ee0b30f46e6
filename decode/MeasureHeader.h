#pragma once

#include <cstddef>
#include <cstdint>

// The header in front of each measure's data inside a chunk. Its first byte B
// selects one of four forms:
//
//   B         form                     SID                          data  index
//   0-107     short, one-byte SID      B                            2     0
//   108-127   short, two-byte SID      (B - 108) * 256 + next byte  2     0
//   128-235   extended, one-byte SID   B - 128                      E     E
//   236-255   extended, two-byte SID   (B - 236) * 256 + next byte  E     E
//
// An extended header ends with an extension byte E: data length
// (E & 0x0F) + 1 (1-16), index E >> 4 (0-15). Two-byte SIDs cover 0-5119.
struct MeasureHeader
{
    unsigned sid = 0;
    unsigned index = 0;
    std::size_t headerSize = 0; // 1 to 3
    std::size_t dataLength = 0; // 1 to 16
};

// First-byte bounds of the forms.
constexpr unsigned kFirstTwoByteSidShort = 108;
constexpr unsigned kFirstExtended = 128;
constexpr unsigned kFirstTwoByteSidExtended = 236;

// Reads the header at the start of `available` bytes. False when the header
// itself, or the data it announces, would not fit in them.
bool ReadMeasureHeader(const uint8_t* bytes, std::size_t available, MeasureHeader& header);
