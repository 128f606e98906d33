// SPDX-License-Identifier: MIT

#include "platform/kernel/IntegerName.h"

#ifdef __EMSCRIPTEN__
// The linker's symbol at the start of the static data.
extern "C" char __global_base;
#endif

namespace platform {

std::uintptr_t LowestDataAddress()
{
#ifdef __EMSCRIPTEN__
    return reinterpret_cast<std::uintptr_t>(&__global_base);
#else
    return IntegerNameLimit;
#endif
}

bool IsIntegerName(const void* name)
{
    return IsIntegerName(reinterpret_cast<std::uintptr_t>(name), LowestDataAddress());
}

} // namespace platform
