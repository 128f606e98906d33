// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "saver/Random.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>

std::uint32_t RandomState = 1;

namespace {

// RUVELIN_SEED as a decimal number; false when unset or not wholly a number.
bool SeedFromEnvironment(std::uint32_t* seed)
{
    const char* text = std::getenv("RUVELIN_SEED");
    if (!text || *text < '0' || *text > '9')
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(text, &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    *seed = static_cast<std::uint32_t>(value);
    return true;
}

} // namespace

void SeedRandom()
{
    std::uint32_t seed = 0;
    if (!SeedFromEnvironment(&seed))
        seed = static_cast<std::uint32_t>(static_cast<std::uint64_t>(std::time(nullptr)));
    RandomState = seed;
}

std::int32_t RandomRaw()
{
    RandomState = RandomState * 214013u + 2531011u;
    return static_cast<std::int32_t>((RandomState >> 16) & 0x7fff);
}

std::int32_t RandomUpTo(std::int32_t n)
{
    // The integer part of r x n x (1 / 32767) in double precision equals the
    // integer quotient of r x n by 32767 for every n >= 0; the quotient is used
    // because the x87 unit of 32-bit x86 keeps the product in extended precision
    // and would give n - 1 where it should give n. Negative n, which the star
    // field never passes, truncates toward zero like the product.
    const std::int64_t r = RandomRaw();
    return static_cast<std::int32_t>(r * n / 32767);
}
