// Feeds arbitrary station bytes to the frame reader. The first input byte picks
// the room; the reader must never write past it nor read past the input.
#include "link/Frame.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t room = data[0];
    size_t pos = 1;
    auto source = [&](uint8_t* byte) {
        if (pos == size)
            return false;
        *byte = data[pos++];
        return true;
    };

    // Read frames until the input runs out, as the session does, into a body
    // buffer exactly `room` bytes long so that ASan catches any overrun.
    while (pos < size) {
        std::vector<uint8_t> body(room == 0 ? 1 : room);
        uint8_t length = 0;
        if (!ReadFrame(source, body.data(), &length, room))
            break;
        if (length > room || length > kMaxFrameBody)
            __builtin_trap();
        if (length == 1 && body[0] == kFrameFlag)
            continue;
    }
    return 0;
}
