// SPDX-License-Identifier: MIT

// Global memory. A movable block's handle is a small record that stays put
// while its bytes may move on reallocation; a fixed block's handle is the
// address of its bytes, as on Windows. Every call checks its handle against
// the table of live blocks, so a stale or foreign handle fails instead of
// touching memory it does not own.

#include "platform/win32.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <sys/mman.h>
#include <unordered_map>

namespace {

struct GlobalBlock {
    unsigned char* bytes;
    SIZE_T size;
    UINT lockCount;
    bool fixed;
};

// No block may exceed this: larger requests fail before reaching the
// allocator, which under a sanitizer would abort instead of returning null.
constexpr SIZE_T HugePage = SIZE_T(2) << 20;

constexpr SIZE_T MaximumBlockSize = sizeof(void*) >= 8 ? (SIZE_T(1) << 40) : (SIZE_T(1) << 31) - 1;

class GlobalTable {
public:
    std::mutex mutex;
    // Movable blocks by handle record, every block by the address of its bytes.
    std::unordered_map<const void*, GlobalBlock*> byHandle;
    std::unordered_map<const void*, GlobalBlock*> byAddress;

    GlobalBlock* Find(HGLOBAL handle)
    {
        auto movable = byHandle.find(handle);
        if (movable != byHandle.end())
            return movable->second;
        auto fixed = byAddress.find(handle);
        if (fixed != byAddress.end() && fixed->second->fixed)
            return fixed->second;
        return nullptr;
    }

    static HGLOBAL HandleOf(GlobalBlock* block)
    {
        return block->fixed ? static_cast<HGLOBAL>(block->bytes) : static_cast<HGLOBAL>(block);
    }
};

// Never destroyed: static objects torn down at exit may still free their blocks.
GlobalTable& Table()
{
    alignas(GlobalTable) static unsigned char storage[sizeof(GlobalTable)];
    static GlobalTable* table = new (storage) GlobalTable;
    return *table;
}

unsigned char* AllocateBytes(SIZE_T bytes, bool zero)
{
    if (bytes > MaximumBlockSize)
        return nullptr;
    // Zero-byte blocks still get an address of their own.
    SIZE_T allocation = bytes ? bytes : 1;
    if (allocation >= HugePage) {
        // Large blocks (a canvas) are read and written a row here and a row
        // there: on huge pages those rows cost no address-translation misses.
        const SIZE_T rounded = (allocation + HugePage - 1) / HugePage * HugePage;
        void* memory = std::aligned_alloc(HugePage, rounded);
        if (memory) {
            madvise(memory, rounded, MADV_HUGEPAGE);
            if (zero)
                std::memset(memory, 0, allocation);
        }
        return static_cast<unsigned char*>(memory);
    }
    void* memory = zero ? std::calloc(1, allocation) : std::malloc(allocation);
    return static_cast<unsigned char*>(memory);
}

} // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes)
{
    GlobalTable& table = Table();
    unsigned char* memory = AllocateBytes(bytes, (flags & GMEM_ZEROINIT) != 0);
    if (!memory)
        return nullptr;
    GlobalBlock* block = new (std::nothrow) GlobalBlock{memory, bytes, 0, (flags & GMEM_MOVEABLE) == 0};
    if (!block) {
        std::free(memory);
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(table.mutex);
    try {
        table.byAddress.emplace(memory, block);
        if (!block->fixed)
            table.byHandle.emplace(block, block);
    } catch (...) {
        table.byAddress.erase(memory);
        std::free(memory);
        delete block;
        return nullptr;
    }
    return GlobalTable::HandleOf(block);
}

LPVOID WINAPI GlobalLock(HGLOBAL memory)
{
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    GlobalBlock* block = table.Find(memory);
    if (!block)
        return nullptr;
    if (!block->fixed)
        ++block->lockCount;
    return block->bytes;
}

BOOL WINAPI GlobalUnlock(HGLOBAL memory)
{
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    GlobalBlock* block = table.Find(memory);
    if (!block || block->fixed)
        return FALSE;
    if (block->lockCount > 0)
        --block->lockCount;
    // Nonzero while the block is still locked, as Windows reports it.
    return block->lockCount > 0 ? TRUE : FALSE;
}

HGLOBAL WINAPI GlobalHandle(LPCVOID address)
{
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    auto found = table.byAddress.find(address);
    if (found == table.byAddress.end())
        return nullptr;
    return GlobalTable::HandleOf(found->second);
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags)
{
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    GlobalBlock* block = table.Find(memory);
    if (!block || bytes > MaximumBlockSize)
        return nullptr;
    // A locked or fixed block keeps its address, so it can only shrink in place.
    bool mayMove = !block->fixed ? block->lockCount == 0 : (flags & GMEM_MOVEABLE) != 0;
    if (!mayMove) {
        if (bytes > block->size)
            return nullptr;
        block->size = bytes;
        return GlobalTable::HandleOf(block);
    }
    if (bytes == block->size)
        return GlobalTable::HandleOf(block);
    unsigned char* moved = static_cast<unsigned char*>(std::realloc(block->bytes, bytes ? bytes : 1));
    if (!moved)
        return nullptr;
    if ((flags & GMEM_ZEROINIT) && bytes > block->size)
        std::memset(moved + block->size, 0, bytes - block->size);
    table.byAddress.erase(block->bytes);
    block->bytes = moved;
    block->size = bytes;
    try {
        table.byAddress.emplace(moved, block);
    } catch (...) {
        // Without its address entry the block can still be used by handle;
        // only GlobalHandle of its bytes would miss it.
    }
    return GlobalTable::HandleOf(block);
}

HGLOBAL WINAPI GlobalFree(HGLOBAL memory)
{
    if (!memory)
        return nullptr;
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    GlobalBlock* block = table.Find(memory);
    if (!block)
        return memory;
    table.byAddress.erase(block->bytes);
    table.byHandle.erase(block);
    std::free(block->bytes);
    delete block;
    return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL memory)
{
    GlobalTable& table = Table();
    std::lock_guard<std::mutex> guard(table.mutex);
    GlobalBlock* block = table.Find(memory);
    return block ? block->size : 0;
}
