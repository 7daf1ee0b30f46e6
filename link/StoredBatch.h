#pragma once

#include <cstdint>

// The reply to a batch: count byte 1, then 0 (ACK) or 1 (NACK).
constexpr uint8_t kAckReply[2] = {0x01, 0x00};
constexpr uint8_t kNackReply[2] = {0x01, 0x01};

// CRC of a batch in stored form ([S][body] frames back to back): the CRC-16
// over the bodies only, skipping every size byte S. length is the number of
// stored bytes to cover; a size byte of 0 (impossible in a well-formed batch)
// ends the walk instead of looping for ever.
uint16_t StoredBatchCrc(const uint8_t* stored, uint32_t length);
