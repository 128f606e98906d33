// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The rectangles drawn into a host window and not yet shown: one inside
// another already pending adds nothing, and pending ones inside a new one go.

#include "platform/host/HostWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::host::AddPendingRect;
using platform::host::HostWindow;

bool Same(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

struct PendingCase {
    const char* name;
    std::vector<RECT> added;
    std::vector<SDL_Rect> pending;
};

class PendingRectTest : public testing::TestWithParam<PendingCase> { };

TEST_P(PendingRectTest, KeepsTheRectanglesThatAddSomething)
{
    const PendingCase& pending = GetParam();
    HostWindow window;
    for (const RECT& rect : pending.added)
        AddPendingRect(&window, rect);
    ASSERT_EQ(window.pending.size(), pending.pending.size());
    for (std::size_t i = 0; i < pending.pending.size(); ++i)
        EXPECT_TRUE(Same(window.pending[i], pending.pending[i])) << "rectangle " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Pending, PendingRectTest,
    testing::Values(PendingCase{"One", {{1, 2, 11, 22}}, {{1, 2, 10, 20}}},
                    PendingCase{"Empty", {{5, 5, 5, 9}, {5, 5, 9, 5}}, {}},
                    PendingCase{"Apart", {{0, 0, 2, 2}, {4, 4, 6, 6}}, {{0, 0, 2, 2}, {4, 4, 2, 2}}},
                    PendingCase{"InsideOne", {{0, 0, 10, 10}, {2, 2, 4, 4}}, {{0, 0, 10, 10}}},
                    PendingCase{"Twice", {{0, 0, 3, 3}, {0, 0, 3, 3}}, {{0, 0, 3, 3}}},
                    PendingCase{"AroundTwo",
                                {{1, 1, 2, 2}, {5, 5, 6, 6}, {20, 0, 21, 1}, {0, 0, 8, 8}},
                                {{20, 0, 1, 1}, {0, 0, 8, 8}}},
                    // Overlapping without either holding the other: both stay.
                    PendingCase{"Overlapping", {{0, 0, 4, 4}, {2, 2, 6, 6}}, {{0, 0, 4, 4}, {2, 2, 4, 4}}}),
    [](const testing::TestParamInfo<PendingCase>& info) { return std::string(info.param.name); });

} // namespace
