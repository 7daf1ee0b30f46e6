#pragma once

#include <cstdint>

// The CRC-16 of the station link: CRC-16/XMODEM (polynomial 0x1021, initial
// value 0, no reflection, no final XOR). Check value: Crc16("123456789") = 0x31C3.

// One step of the CRC over one byte.
uint16_t Crc16Update(uint16_t crc, uint8_t byte);

// CRC of count bytes, starting from 0; a count of 0 gives 0.
uint16_t Crc16(const uint8_t* bytes, uint32_t count);
