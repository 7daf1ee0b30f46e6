/*
 * Drops text from the front of a station's pending lines while keeping the line count in step with
 * it.
 */
#include "Common/src/lib/StationBuffer.h"

#include <algorithm>
#include <cstring>

void StationBuffer::Clear()
{
    text.clear(); // keeps the capacity: the next lines need no new memory
    lines = 0;
}

void StationBuffer::DropOldest(std::size_t count)
{
    if (count >= lines) {
        Clear();
        return;
    }
    std::size_t end = 0;
    for (std::size_t i = 0; i < count; ++i)
        end = text.find('\n', end) + 1;
    text.erase(0, end);
    lines -= count;
}

void StationBuffer::DropWritten(std::size_t bytes)
{
    if (bytes >= text.size()) {
        Clear();
        return;
    }
    // Only newlines inside the written bytes finish a line: writing 5 bytes of "ab\r\ncd\r\n"
    // removes one line and leaves "d\r\n".
    const std::size_t whole = static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(bytes), '\n'));
    text.erase(0, bytes);
    lines -= whole;
}
