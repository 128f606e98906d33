// SPDX-License-Identifier: MIT

// Win32 passes a class, resource, template or procedure name either as a
// pointer to text or as an integer below 0x10000 in the pointer
// (MAKEINTRESOURCE, MAKEINTATOM), and tells the two apart by the value alone
// (IS_INTRESOURCE). That is sound only where no text can lie in the first
// 64 KiB of the address space, which Windows keeps unmapped. The layer decides
// with the lowest address at which this process keeps data in view: a value
// at or above it may be text, and is never taken for an integer.
#pragma once

#include <cstdint>

namespace platform {

inline constexpr std::uintptr_t IntegerNameLimit = 0x10000;

// Whether `value` is an integer name, given the lowest address of the
// process's data (static data, stack and heap).
constexpr bool IsIntegerName(std::uintptr_t value, std::uintptr_t lowestData)
{
    return value < IntegerNameLimit && value < lowestData;
}

// The lowest address at which this process keeps data: natively the first
// page the system maps at all (never below 64 KiB: vm.mmap_min_addr), in
// WebAssembly the start of the static data, below which the linear memory
// holds nothing (the stack and the heap follow the data). The web build puts
// it at 64 KiB (-sGLOBAL_BASE), so that every integer name is one.
std::uintptr_t LowestDataAddress();

// IsIntegerName for this process.
bool IsIntegerName(const void* name);

} // namespace platform
