#include "saver/Random.h"

#include <cerrno>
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
    const double scale = 1.0 / 32767.0;
    const double r = RandomRaw();
    return static_cast<std::int32_t>(r * n * scale);
}
