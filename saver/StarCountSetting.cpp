// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "saver/StarCountSetting.h"

#include "platform/win32.h"
#include "scrnsave/ScreenSaver.h"

#include <charconv>

namespace {

struct Section {
    char name[StarCountSectionSize] = {};
    Section() { LoadStringA(SaverInstance, StarCountSectionId, name, StarCountSectionSize); }
};

} // namespace

std::int32_t ReadStoredStarCount()
{
    const Section section;
    return CheckedStarCount(
        static_cast<std::int32_t>(GetPrivateProfileIntA(section.name, StarCountKey, UnstoredStarCount, StarCountFile)));
}

bool WriteStoredStarCount(std::int32_t count)
{
    const Section section;
    // Room for a sign and ten digits, and the terminating zero.
    char text[12] = {};
    std::to_chars(text, text + sizeof text - 1, count, 10);
    return WritePrivateProfileStringA(section.name, StarCountKey, text, StarCountFile) != FALSE;
}
