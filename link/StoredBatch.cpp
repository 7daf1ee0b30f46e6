/*
 * Walks the stored frames with sizeAt marking the next size byte; bytes 03 a b 02 c feed only a, b
 * and c to the CRC.
 */
#include "link/StoredBatch.h"

#include "link/Crc16.h"

uint16_t StoredBatchCrc(const uint8_t* stored, uint32_t length)
{
    uint16_t crc = 0;
    uint32_t sizeAt = 0;
    for (uint32_t i = 0; i < length; ++i) {
        if (i == sizeAt) {
            if (stored[i] == 0)
                break;
            sizeAt += stored[i];
            continue;
        }
        crc = Crc16Update(crc, stored[i]);
    }
    return crc;
}
