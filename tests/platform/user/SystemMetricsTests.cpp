// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// GetSystemMetrics: the primary screen and the virtual screen that holds every
// monitor, the primary one included.

#include "platform/win32.h"

#include <gtest/gtest.h>

namespace {

TEST(SystemMetrics, PrimaryScreenHasASize)
{
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
}

TEST(SystemMetrics, VirtualScreenContainsThePrimaryScreen)
{
    // The primary monitor's top-left corner is the origin of screen coordinates.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int width = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    const int height = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    EXPECT_LE(left, 0);
    EXPECT_LE(top, 0);
    EXPECT_GE(left + width, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_GE(top + height, GetSystemMetrics(SM_CYSCREEN));
}

} // namespace
