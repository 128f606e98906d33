// The number of stars, the program's one setting.
#pragma once

#include <cstdint>

// 1..64 once ReadStarCount has run; edited by the configuration dialog.
extern std::int32_t StarCount;

// Sets StarCount from the profile: 10 when the key is missing, 16 when the
// stored value lies outside 1..64.
void ReadStarCount();
