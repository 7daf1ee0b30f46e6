/*
 * Computes the link's CRC-16 one byte at a time with a 256-entry table built at compile time.
 * Crc16Update is the single step, and Crc16 applies it over a buffer, starting from 0.
 */
#include "link/Crc16.h"

#include <array>

namespace {

// Remainder of each possible high byte, so one table look-up replaces eight
// shift-and-XOR steps.
constexpr std::array<uint16_t, 256> MakeTable()
{
    std::array<uint16_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        uint16_t crc = static_cast<uint16_t>(byte << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        table[byte] = crc;
    }
    return table;
}

constexpr std::array<uint16_t, 256> kTable = MakeTable();

} // namespace

uint16_t Crc16Update(uint16_t crc, uint8_t byte)
{
    // The byte XORed with the CRC's high byte selects the table entry, which is then XORed into
    // the CRC shifted up by one byte.
    return static_cast<uint16_t>((crc << 8) ^ kTable[static_cast<uint8_t>((crc >> 8) ^ byte)]);
}

uint16_t Crc16(const uint8_t* bytes, uint32_t count)
{
    uint16_t crc = 0;
    for (uint32_t i = 0; i < count; ++i)
        crc = Crc16Update(crc, bytes[i]);
    return crc;
}
