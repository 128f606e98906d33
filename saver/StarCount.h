// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The number of stars, the program's one setting, as the saver holds it.
#pragma once

#include "saver/StarCountSetting.h"

#include <cstdint>
#include <optional>

// 1..64 once ReadStarCount has run; edited by the configuration dialog.
extern std::int32_t StarCount;

// Sets StarCount from the profile: 10 when the key is missing, 16 when the
// stored value lies outside 1..64 (ReadStoredStarCount).
void ReadStarCount();

// The count for this run from the command line (the Linux entry's --count N;
// the Windows entry never sets it), set before the saver window is made.
// ReadStarCount then takes it in place of the stored value, with the same
// check (16 outside 1..64), and the profile is neither read nor written.
extern std::optional<std::int32_t> StarCountForRun;
