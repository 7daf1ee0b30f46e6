/*
 * Decodes the four header forms by comparing the first byte with the three bounds, checks before
 * each extra byte that it is available, then confirms that the announced data fits.
 */
#include "decode/MeasureHeader.h"

namespace {

constexpr std::size_t kShortDataLength = 2;

void ReadExtension(unsigned extension, MeasureHeader& header)
{
    // Example: E = 0x3A gives data length 10 + 1 = 11 and index 3.
    header.dataLength = (extension & 0x0F) + 1;
    header.index = extension >> 4;
}

} // namespace

bool ReadMeasureHeader(const uint8_t* bytes, std::size_t available, MeasureHeader& header)
{
    if (available == 0)
        return false;
    const unsigned first = bytes[0];
    if (first < kFirstTwoByteSidShort) {
        header = {first, 0, 1, kShortDataLength};
    } else if (first < kFirstExtended) {
        if (available < 2)
            return false;
        // Example: B = 110 followed by 5 gives SID 2 * 256 + 5 = 517.
        header = {(first - kFirstTwoByteSidShort) * 256 + bytes[1], 0, 2, kShortDataLength};
    } else if (first < kFirstTwoByteSidExtended) {
        if (available < 2)
            return false;
        header.sid = first - kFirstExtended;
        header.headerSize = 2;
        ReadExtension(bytes[1], header);
    } else {
        if (available < 3)
            return false;
        header.sid = (first - kFirstTwoByteSidExtended) * 256 + bytes[1];
        header.headerSize = 3;
        ReadExtension(bytes[2], header);
    }
    // Each branch has already made sure headerSize <= available, so this subtraction cannot wrap.
    return header.dataLength <= available - header.headerSize;
}
