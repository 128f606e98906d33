// SPDX-License-Identifier: MIT

// Process-wide kernel calls: time, version, sleeping and the program's path.

#include "Resources.h"
#include "platform/win32.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <unistd.h>

DWORD WINAPI GetTickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Milliseconds, wrapping at 2^32 as on Windows.
    unsigned long long milliseconds =
        static_cast<unsigned long long>(now.tv_sec) * 1000u + static_cast<unsigned long long>(now.tv_nsec) / 1000000u;
    return static_cast<DWORD>(milliseconds);
}

DWORD WINAPI GetVersion()
{
    // Windows 8 (6.2, build 9200), what Windows reports to programs without a
    // manifest: an NT system, so the top bit is clear.
    return (9200u << 16) | (2u << 8) | 6u;
}

void WINAPI Sleep(DWORD milliseconds)
{
    timespec remaining{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) { }
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size)
{
    if (!platform::IsProgramModule(module) || !fileName || size == 0)
        return 0;
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        fileName[0] = '\0';
        return 0;
    }
    std::size_t count = static_cast<std::size_t>(length);
    // Like Windows since Vista: a name that does not fit is cut, terminated,
    // and the result is the buffer's size.
    if (count >= size) {
        std::memcpy(fileName, path, size - 1);
        fileName[size - 1] = '\0';
        return size;
    }
    std::memcpy(fileName, path, count);
    fileName[count] = '\0';
    return static_cast<DWORD>(count);
}
