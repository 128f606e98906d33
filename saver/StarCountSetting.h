// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The star count as a setting: its range, what a value outside it becomes, and
// where and how it is stored. The saver's ReadStarCount, the configuration
// dialog, the recorder and the soak benchmark all take these from here. The
// constants need nothing but this header; reading and writing need the Win32
// profile calls and the saver's instance (scrnsave/).
#pragma once

#include <cstdint>

inline constexpr std::int32_t MinimumStarCount = 1;
inline constexpr std::int32_t MaximumStarCount = 64;
// StarCount before anything is read, and what a value outside the range becomes.
inline constexpr std::int32_t DefaultStarCount = 16;
// What the profile gives when no count is stored.
inline constexpr std::int32_t UnstoredStarCount = 10;

constexpr bool IsStarCountInRange(long long value) { return value >= MinimumStarCount && value <= MaximumStarCount; }

// The value when it lies in 1..64, else DefaultStarCount.
constexpr std::int32_t CheckedStarCount(long long value)
{
    return IsStarCountInRange(value) ? static_cast<std::int32_t>(value) : DefaultStarCount;
}

// Where the count is stored: key EVENT_FREQ of the section named by string
// 1007 ("Screen Saver.Ruvelin", read into a buffer of 60) in CONTROL.INI.
inline constexpr unsigned StarCountSectionId = 1007;
inline constexpr int StarCountSectionSize = 60;
inline constexpr char StarCountKey[] = "EVENT_FREQ";
inline constexpr char StarCountFile[] = "CONTROL.INI";

// The stored count, checked: UnstoredStarCount when the key is missing,
// DefaultStarCount when the stored value lies outside 1..64.
std::int32_t ReadStoredStarCount();

// Stores `count` as signed decimal text, whatever its value; false when the
// profile cannot be written.
bool WriteStoredStarCount(std::int32_t count);
