// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "scrnsave/CommandLine.h"

#include <limits>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The handle after the mode letter; 0 when there are no digits or the number
// does not fit a handle (no window has handle 0, so either fails as a window).
std::uintptr_t ReadHandle(const char* p)
{
    while (IsBlank(*p) || *p == ':')
        ++p;
    constexpr std::uintptr_t limit = std::numeric_limits<std::uintptr_t>::max();
    std::uintptr_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        const unsigned digit = static_cast<unsigned>(*p - '0');
        if (value > (limit - digit) / 10)
            return 0;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

CommandLine ParseCommandLine(const char* text)
{
    CommandLine result;
    const char* p = text ? text : "";
    while (IsBlank(*p) || *p == '-' || *p == '/')
        ++p;
    switch (*p) {
    case '\0':
        result.mode = SaverMode::ConfigureAlone;
        return result;
    case 's':
    case 'S':
        result.mode = SaverMode::Run;
        return result;
    case 'c':
    case 'C':
        result.mode = SaverMode::Configure;
        break;
    case 'p':
    case 'P':
    case 'l':
    case 'L':
        result.mode = SaverMode::Preview;
        break;
    case 'a':
    case 'A':
        result.mode = SaverMode::ChangePassword;
        break;
    default:
        return result;
    }
    result.handle = ReadHandle(p + 1);
    return result;
}
