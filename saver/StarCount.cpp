// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "saver/StarCount.h"

std::int32_t StarCount = DefaultStarCount;

std::optional<std::int32_t> StarCountForRun;

void ReadStarCount() { StarCount = StarCountForRun ? CheckedStarCount(*StarCountForRun) : ReadStoredStarCount(); }
