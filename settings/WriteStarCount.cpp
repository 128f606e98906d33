// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "settings/WriteStarCount.h"

#include "saver/StarCount.h"

void (*StarCountNotStoredSink)() = nullptr;

void WriteStarCount()
{
    if (!WriteStoredStarCount(StarCount) && StarCountNotStoredSink)
        StarCountNotStoredSink();
}
