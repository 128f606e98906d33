// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The motion and animation record of one star.
#pragma once

#include <cstdint>

// The animation a star plays; any kind value above Spin plays Turn.
enum StarKind : std::int32_t {
    Tumble = 0,
    Spin = 1,
    Turn = 2,
};

// Positions in 1/16 pixel, velocities in 1/16 pixel per tick.
struct StarMotion {
    std::int32_t vx;
    std::int32_t vy;
    std::int32_t x;
    std::int32_t y;
    std::int32_t frame;
    std::int32_t kind;
    std::int32_t direction; // 0 or less runs the frames backward, more than 0 forward
};
