// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Global memory: what the bitmap code relies on.

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace {

// Larger than any heap can give, on 32- and 64-bit systems alike.
constexpr SIZE_T HugeSize = std::numeric_limits<SIZE_T>::max() - 0xFFFF;

TEST(MemoryTest, ZeroInitGivesZeros)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100000);
    ASSERT_NE(block, nullptr);
    const unsigned char* bytes = static_cast<const unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    SIZE_T nonzero = 0;
    // Counts the nonzero bytes, so a failure gives one number and not up to 100000 messages.
    for (SIZE_T i = 0; i < 100000; ++i)
        nonzero += bytes[i] != 0;
    EXPECT_EQ(nonzero, 0u);
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(MemoryTest, LockedBlockKeepsItsAddressAndSize)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1000);
    ASSERT_NE(block, nullptr);
    void* first = GlobalLock(block);
    // Locks are counted: a second lock gives the same address, and each of the two needs its own
    // GlobalUnlock below.
    void* second = GlobalLock(block);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // At least 1000, not exactly, since the allocator may round a block's size up.
    EXPECT_GE(GlobalSize(block), 1000u);
    GlobalUnlock(block);
    GlobalUnlock(block);
    // GlobalFree gives null on success and the handle itself on failure.
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(MemoryTest, GlobalHandleOfLockedAddressGivesTheHandle)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 64);
    ASSERT_NE(block, nullptr);
    void* address = GlobalLock(block);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(GlobalHandle(address), block);
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST(MemoryTest, ReAllocOfUnlockedBlockKeepsContent)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 54);
    ASSERT_NE(block, nullptr);
    unsigned char* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    // The values are cut to a byte: i = 36 gives 253, i = 37 gives 260, stored as 4. All 54
    // differ, so shifted content would show.
    for (int i = 0; i < 54; ++i)
        bytes[i] = static_cast<unsigned char>(i * 7 + 1);
    // Unlocked first, so that the block is free to move when it grows; the pointer in bytes must
    // not be used after that.
    GlobalUnlock(block);

    // The handle may change, so from here on only grown is used and freed.
    HGLOBAL grown = GlobalReAlloc(block, 1 << 20, 0);
    ASSERT_NE(grown, nullptr);
    EXPECT_GE(GlobalSize(grown), SIZE_T(1) << 20);
    const unsigned char* moved = static_cast<const unsigned char*>(GlobalLock(grown));
    ASSERT_NE(moved, nullptr);
    int differing = 0;
    // The cast repeats the cut made when filling; without it 4 would be compared with 260 at i =
    // 37.
    for (int i = 0; i < 54; ++i)
        differing += moved[i] != static_cast<unsigned char>(i * 7 + 1);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(GlobalHandle(moved), grown);
    GlobalUnlock(grown);
    GlobalFree(grown);
}

TEST(MemoryTest, HugeAllocationFails)
{
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, HugeSize), nullptr);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, HugeSize), nullptr);
    EXPECT_EQ(GlobalAlloc(GMEM_FIXED, HugeSize), nullptr);
}

TEST(MemoryTest, FailedReAllocLeavesTheBlockWhole)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(block, nullptr);
    unsigned char* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    std::memcpy(bytes, "sixteen bytes ok", 16);
    GlobalUnlock(block);

    // A failed call gives null and leaves the old block allocated. Its handle is therefore kept in
    // block, to be locked, checked and freed below.
    EXPECT_EQ(GlobalReAlloc(block, HugeSize, 0), nullptr);
    const unsigned char* after = static_cast<const unsigned char*>(GlobalLock(block));
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(std::memcmp(after, "sixteen bytes ok", 16), 0);
    GlobalUnlock(block);
    GlobalFree(block);
}

} // namespace
