#pragma once

#include <cstdint>

// Station data frames, byte-stuffed:
//
//   0x7E  flag: never part of a frame; wherever it occurs it discards the batch
//         being received.
//   0x7D  escape: the next byte stands for itself XOR 0x20 (length byte too).
//   frame (after un-escaping): [L][L body bytes]; body byte 0 is the type
//         (0 data packet, 1 CRC packet); L = 0 never completes.
//   "+++" (0x2B 0x2B 0x2B), bare or as the frame 03 2B 2B 2B: hang-up.
//
// A batch is kept in its stored form: each frame as [S = L + 1][body], back to
// back. S must fit in a byte, so a body holds at most kMaxFrameBody bytes.

constexpr uint8_t kFrameFlag = 0x7E;
constexpr uint8_t kFrameEscape = 0x7D;
constexpr uint8_t kHangUpByte = 0x2B;
constexpr uint8_t kMaxFrameBody = 254;

// True for the hang-up result (length 3, body 2B 2B 2B), also when a station
// framed its "+++".
inline bool IsHangUp(uint8_t length, const uint8_t* body)
{
    return length == 3 && body[0] == kHangUpByte && body[1] == kHangUpByte && body[2] == kHangUpByte;
}

// Reads one frame through readByte (a callable taking uint8_t* and returning
// false when no byte could be had), un-escaping as it goes. body must have room
// for `room` bytes. On true, *length and body hold a frame (L, body), a flag
// (1, 7E) or a hang-up (3, 2B 2B 2B). False when the source fails, when `room`
// body bytes were taken without completing a frame, when `room` is below 3, or
// when the length byte is 255 (such a frame has no stored form).
template <typename ByteSource>
bool ReadFrame(ByteSource&& readByte, uint8_t* body, uint8_t* length, uint8_t room)
{
    if (room < 3)
        return false;

    bool haveLength = false;
    bool escapePending = false;
    unsigned taken = 0;
    while (taken < room) {
        uint8_t byte;
        if (!readByte(&byte))
            return false;
        if (byte == kFrameFlag) {
            *length = 1;
            body[0] = kFrameFlag;
            return true;
        }
        if (escapePending) {
            byte ^= 0x20;
            escapePending = false;
        } else if (byte == kFrameEscape) {
            escapePending = true;
            continue;
        }
        if (!haveLength) {
            if (byte > kMaxFrameBody)
                return false;
            *length = byte;
            haveLength = true;
            continue;
        }
        body[taken++] = byte;
        if (taken == 2 && *length == kHangUpByte && body[0] == kHangUpByte && body[1] == kHangUpByte) {
            *length = 3;
            body[2] = kHangUpByte;
            return true;
        }
        if (taken == *length)
            return true;
    }
    return false;
}
