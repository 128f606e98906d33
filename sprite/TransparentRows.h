// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The inner loops of DrawTransparent: rows of pixels copied with the key index
// left out, many pixels at a time.
#pragma once

#include "platform/win32.h"

#include <cstddef>
#include <cstdint>

// Copies `rows` rows of `count` pixels from `source` to `target`, leaving out
// every source pixel of the key index; row r starts r strides after the given
// start on each side. Reads and writes nothing outside those runs of `count`
// bytes; no run of the source may overlap one of the target. SSE2 where the
// compiler targets it, else DrawTransparentRowsPortable.
void DrawTransparentRows(BYTE* target, std::int64_t targetStride, const BYTE* source, std::int64_t sourceStride,
                         std::size_t count, std::int64_t rows);

// The same with plain integer arithmetic on 8-byte words, for processors without
// SSE2 (32-bit x86 builds).
void DrawTransparentRowsPortable(BYTE* target, std::int64_t targetStride, const BYTE* source, std::int64_t sourceStride,
                                 std::size_t count, std::int64_t rows);
