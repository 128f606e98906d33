// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "sprite/TransparentRows.h"

#include "sprite/DibSurface.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#include <emmintrin.h>
#define RUVELIN_ROW_SSE2 1
#endif

// Both versions work on words of pixels (16 with SSE2, 8 without): each byte of
// the word written is the source byte where that is not the key and the target
// byte where it is. A row whose length is not a multiple of the word ends with
// one more word, laid over the row's last pixels; those it shares with the word
// before are done twice with the same outcome, since the source is unchanged and
// the target already holds what the rule gives.

namespace {

constexpr std::uint64_t Repeat(std::uint8_t byte) { return std::uint64_t{byte} * 0x0101010101010101u; }

std::uint64_t Load64(const BYTE* p)
{
    std::uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// 8 pixels. `opaque` is 0xFF in the bytes where the source is not the key and 0
// where it is, exactly: no carry crosses from one byte into the next.
inline void Blend8(BYTE* target, const BYTE* source)
{
    const std::uint64_t low7 = Repeat(0x7F);
    const std::uint64_t value = Load64(source);
    const std::uint64_t differs = value ^ Repeat(KeyIndex);
    const std::uint64_t nonzero = (((differs & low7) + low7) | differs) & Repeat(0x80);
    const std::uint64_t opaque = (nonzero >> 7) * 0xFF;
    const std::uint64_t result = (value & opaque) | (Load64(target) & ~opaque);
    std::memcpy(target, &result, sizeof result);
}

// The pixels one at a time, for rows shorter than a word.
inline void BlendEach(BYTE* target, const BYTE* source, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        const BYTE value = source[i];
        if (value != KeyIndex)
            target[i] = value;
    }
}

#ifdef RUVELIN_ROW_SSE2
inline void Blend16(BYTE* target, const BYTE* source, __m128i key)
{
    const __m128i value = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target));
    const __m128i isKey = _mm_cmpeq_epi8(value, key);
    const __m128i result = _mm_or_si128(_mm_and_si128(isKey, old), _mm_andnot_si128(isKey, value));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target), result);
}
#endif

inline void PortableRow(BYTE* target, const BYTE* source, std::size_t count)
{
    if (count < 8) {
        BlendEach(target, source, count);
        return;
    }
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8)
        Blend8(target + i, source + i);
    if (i < count)
        Blend8(target + count - 8, source + count - 8);
}

#ifdef RUVELIN_ROW_SSE2
inline void Sse2Row(BYTE* target, const BYTE* source, std::size_t count, __m128i key)
{
    if (count < 16) {
        PortableRow(target, source, count);
        return;
    }
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16)
        Blend16(target + i, source + i, key);
    if (i < count)
        Blend16(target + count - 16, source + count - 16, key);
}
#endif

} // namespace

void DrawTransparentRowsPortable(BYTE* target, std::int64_t targetStride, const BYTE* source, std::int64_t sourceStride,
                                 std::size_t count, std::int64_t rows)
{
    for (std::int64_t row = 0; row < rows; ++row) {
        PortableRow(target, source, count);
        target += targetStride;
        source += sourceStride;
    }
}

void DrawTransparentRows(BYTE* target, std::int64_t targetStride, const BYTE* source, std::int64_t sourceStride,
                         std::size_t count, std::int64_t rows)
{
#ifdef RUVELIN_ROW_SSE2
    const __m128i key = _mm_set1_epi8(static_cast<char>(KeyIndex));
    for (std::int64_t row = 0; row < rows; ++row) {
        Sse2Row(target, source, count, key);
        target += targetStride;
        source += sourceStride;
    }
#else
    DrawTransparentRowsPortable(target, targetStride, source, sourceStride, count, rows);
#endif
}
