// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The number of stars, the program's one setting.
#pragma once

#include <cstdint>
#include <optional>

// 1..64 once ReadStarCount has run; edited by the configuration dialog.
extern std::int32_t StarCount;

// Where the count is stored: key EVENT_FREQ of the section named by string
// 1007 ("Screen Saver.Ruvelin", read into a buffer of 60) in CONTROL.INI.
inline constexpr unsigned StarCountSectionId = 1007;
inline constexpr int StarCountSectionSize = 60;
inline constexpr char StarCountKey[] = "EVENT_FREQ";
inline constexpr char StarCountFile[] = "CONTROL.INI";

// Sets StarCount from the profile: 10 when the key is missing, 16 when the
// stored value lies outside 1..64.
void ReadStarCount();

// The count for this run from the command line (the Linux entry's --count N;
// the Windows entry never sets it), set before the saver window is made.
// ReadStarCount then takes it in place of the stored value, with the same
// check (16 outside 1..64), and the profile is neither read nor written.
extern std::optional<std::int32_t> StarCountForRun;
