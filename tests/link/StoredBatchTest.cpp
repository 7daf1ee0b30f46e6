/*
 * Checks StoredBatchCrc. It walks a stored batch of size-prefixed packets and computes CRC-16 over
 * the bodies only, skipping each size byte. The cases show that the size byte counts itself, so 05
 * covers four body bytes. They also show that an empty batch gives 0 and that a size byte of 0
 * stops the walk.
 */
#include "link/StoredBatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct StoredCase
{
    const char* why;
    std::vector<uint8_t> stored;
    uint16_t expected;
};

const StoredCase kStoredCases[] = {
    // The example batch 7E 04 00 01 02 03 03 01 61 31 is stored as
    // 05 00 01 02 03 04 01 61 31; the CRC covers the data packet bodies only.
    {"example batch, data packets only", {0x05, 0x00, 0x01, 0x02, 0x03}, 0x6131},
    {"empty batch", {}, 0x0000},
    {"two packets: CRC of the concatenated bodies 00 01 02 00 03",
     {0x04, 0x00, 0x01, 0x02, 0x03, 0x00, 0x03}, 0x28B7},
    {"a zero size byte ends the walk", {0x05, 0x00, 0x01, 0x02, 0x03, 0x00, 0xFF, 0xFF}, 0x6131},
};

TEST(StoredBatch, CrcSkipsSizeBytes)
{
    for (const StoredCase& c : kStoredCases)
        EXPECT_EQ(StoredBatchCrc(c.stored.data(), static_cast<uint32_t>(c.stored.size())), c.expected) << c.why;
}

} // namespace
