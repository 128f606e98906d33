// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The star field's own pseudo-random generator.
#pragma once

#include <cstdint>

// The generator's state: 1 until SeedRandom runs.
extern std::uint32_t RandomState;

// The seed is the calendar time in seconds, low 32 bits, or the decimal number in
// the environment variable RUVELIN_SEED when that is set (for tests and recordings).
void SeedRandom();
// 0..32767.
std::int32_t RandomRaw();
// 0..n inclusive, for n >= 0; n only when RandomRaw gives 32767.
std::int32_t RandomUpTo(std::int32_t n);
