#include "engine/core/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace engine::detail {
namespace {

TEST(BlockPool, HandsOutSeparateAlignedBlocksAndReusesReleasedOnesOfTheSameSize) {
    // Sizes on both sides of a 16-byte step, and the largest pooled one.
    for (size_t size : {size_t{1}, size_t{16}, size_t{17}, size_t{200}, kLargestPooled}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char*> blocks;
        for (int i = 0; i < 100; ++i) {
            auto* b = static_cast<unsigned char*>(AllocateBlock(size));
            EXPECT_EQ(reinterpret_cast<uintptr_t>(b) % 16, 0u);
            std::memset(b, i, size);
            blocks.push_back(b);
        }
        for (int i = 0; i < 100; ++i)
            for (size_t k = 0; k < size; ++k) ASSERT_EQ(blocks[i][k], i) << "block " << i << " was overwritten";
        void* released = blocks[42];
        ReleaseBlock(released, size);
        EXPECT_EQ(AllocateBlock(size), released);
        for (unsigned char* b : blocks) ReleaseBlock(b, size);
        // What was released is what comes back, also across many blocks.
        std::set<void*> handedOut;
        for (int i = 0; i < 100; ++i) handedOut.insert(AllocateBlock(size));
        EXPECT_EQ(handedOut, std::set<void*>(blocks.begin(), blocks.end()));
        for (void* b : handedOut) ReleaseBlock(b, size);
    }
}

TEST(BlockPool, LeavesLargerBlocksToTheGeneralAllocator) {
    void* big = AllocateBlock(kLargestPooled + 1);
    std::memset(big, 1, kLargestPooled + 1);
    ReleaseBlock(big, kLargestPooled + 1);  // the sanitised build checks it goes back where it came from
    ReleaseBlock(nullptr, 64);
}

}  // namespace
}  // namespace engine::detail
