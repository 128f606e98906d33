// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "scrnsave/PageOptions.h"

#include "scrnsave/Zoom.h"

namespace {

constexpr int MaxPageExtent = 8192;
constexpr long MaxTicks = 1000000;

// A decimal number of at most 10 digits within [low, high].
std::optional<std::uint64_t> Number(std::string_view text, std::uint64_t low, std::uint64_t high)
{
    // Ten digits give at most 9999999999, so the sum below cannot overflow 64 bits. Leading zeros
    // count towards the ten.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Callers narrow the result relying on this check: 4294967296 has ten digits but is refused as
    // a seed.
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<PageSize> Size(std::string_view text)
{
    // Splits at the first x: "640x480x2" leaves "480x2" as the height, which Number refuses.
    const auto x = text.find_first_of("xX");
    if (x == std::string_view::npos)
        return std::nullopt;
    const auto width = Number(text.substr(0, x), 1, MaxPageExtent);
    const auto height = Number(text.substr(x + 1), 1, MaxPageExtent);
    if (!width || !height)
        return std::nullopt;
    return PageSize{static_cast<int>(*width), static_cast<int>(*height)};
}

} // namespace

PageOptions ParsePageOptions(std::string_view query)
{
    PageOptions options;
    if (!query.empty() && query.front() == '?')
        query.remove_prefix(1);
    while (!query.empty()) {
        const auto end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        // Cut before the pair is looked at, so that the loop still advances when a pair without
        // '=' is skipped.
        query = end == std::string_view::npos ? std::string_view() : query.substr(end + 1);
        const auto equals = pair.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view name = pair.substr(0, equals), value = pair.substr(equals + 1);
        if (name == "count") {
            const auto number = Number(value, 1, 64);
            // A refused value clears an earlier one, here and for the other names:
            // "count=5&count=99" leaves count unset. A bare "count" is skipped above and changes
            // nothing.
            options.count = number ? std::optional<std::int32_t>(static_cast<std::int32_t>(*number)) : std::nullopt;
        } else if (name == "seed") {
            const auto number = Number(value, 0, 4294967295ULL);
            options.seed = number ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*number)) : std::nullopt;
        } else if (name == "zoom") {
            const auto number = Number(value, 1, MaxZoom);
            options.zoom = number ? std::optional<std::int32_t>(static_cast<std::int32_t>(*number)) : std::nullopt;
        } else if (name == "size") {
            options.size = Size(value);
        } else if (name == "ticks") {
            // Zero is a set value, distinct from no ticks at all: RunPage then still kills the
            // timer, but its drawing loop makes no pass.
            const auto number = Number(value, 0, MaxTicks);
            options.ticks = number ? std::optional<long>(static_cast<long>(*number)) : std::nullopt;
        }
    }
    return options;
}
