// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "settings/WriteStarCount.h"

#include "platform/win32.h"
#include "saver/StarCount.h"
#include "scrnsave/ScreenSaver.h"

#include <charconv>

void (*StarCountNotStoredSink)() = nullptr;

void WriteStarCount()
{
    char section[StarCountSectionSize] = {};
    LoadStringA(SaverInstance, StarCountSectionId, section, StarCountSectionSize);

    // Room for a sign and ten digits, and the terminating zero.
    char text[12] = {};
    std::to_chars(text, text + sizeof text - 1, StarCount, 10);

    if (!WritePrivateProfileStringA(section, StarCountKey, text, StarCountFile) && StarCountNotStoredSink)
        StarCountNotStoredSink();
}
