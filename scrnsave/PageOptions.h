// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The web page's options, from its URL's query string:
//   count=N  stars for this visit, 1 to 64 (else the stored count)
//   seed=N   the generator's seed, 0 to 4294967295, as RUVELIN_SEED
//   zoom=N   device pixels across one star-field pixel, 1 to MaxZoom
//   size=WxH the canvas in CSS pixels, each 1 to 8192 (else the whole window)
//   ticks=N  draw exactly N ticks as fast as the page can, then stop
// A value that is missing, not wholly a decimal number or out of range is
// dropped: the page then does as without it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

struct PageSize {
    int width = 0;
    int height = 0;
};

struct PageOptions {
    std::optional<std::int32_t> count;
    std::optional<std::uint32_t> seed;
    std::optional<std::int32_t> zoom;
    std::optional<PageSize> size;
    std::optional<long> ticks;
};

// Reads "?a=1&b=2" (the leading '?' optional); the last of a repeated name holds.
PageOptions ParsePageOptions(std::string_view query);
