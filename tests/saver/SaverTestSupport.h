// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Shared pieces of the star field's tests.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <string>

namespace testsupport {

// The profile section the star field reads: string 1007.
std::string ProfileSection();

// Stores EVENT_FREQ as that text, or removes the key for null.
void StoreEventFreq(const char* value);

// Puts the process's sprite world back into its state before the entry point,
// so that the next SetupStars builds it again.
void RebuildWorld();

// The generator state after which RandomRaw returns `raw`.
std::uint32_t StateBeforeRaw(std::int32_t raw);

// The messages the stand-in default saver procedure received, and what it returns.
extern UINT LastDefaultMessage;
extern WPARAM LastDefaultWParam;
inline constexpr LRESULT DefaultResult = 1234;

} // namespace testsupport
