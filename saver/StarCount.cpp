// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "saver/StarCount.h"

#include "platform/win32.h"
#include "scrnsave/ScreenSaver.h"

std::int32_t StarCount = 16;

std::optional<std::int32_t> StarCountForRun;

namespace {

std::int32_t CheckedCount(std::int32_t value) { return value >= 1 && value <= 64 ? value : 16; }

} // namespace

void ReadStarCount()
{
    if (StarCountForRun) {
        StarCount = CheckedCount(*StarCountForRun);
        return;
    }
    char section[StarCountSectionSize] = {};
    LoadStringA(SaverInstance, StarCountSectionId, section, StarCountSectionSize);
    const auto value = static_cast<std::int32_t>(GetPrivateProfileIntA(section, StarCountKey, 10, StarCountFile));
    StarCount = CheckedCount(value);
}
