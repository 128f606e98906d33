// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The screen that a display name (DISPLAY) names.

#include "platform/host/x11/X11.h"

#include <gtest/gtest.h>

namespace {

using platform::host::ScreenNamedBy;

TEST(X11ScreenTest, ReadsTheScreenAfterTheLastColon)
{
    const struct {
        const char* display;
        int screen;
    } cases[] = {
        {nullptr, 0},
        {"", 0},
        {":0", 0},
        {":0.0", 0},
        {":0.1", 1},
        {":12.3", 3},
        {"localhost:10.2", 2},
        {"unix:0.1", 1},
        {"host.example.org:0", 0}, // a dot in the host name is not a screen
        {"host.example.org:0.2", 2},
        {"[::1]:0.1", 1},
        {":0.", 0},
        {":0.x", 0},
        {":0.1x", 0},
        {":0.-1", 0},
        {":0.99999999999999999999", 0}, // beyond any screen number: none
        {"nocolon.1", 0},
    };
    for (const auto& one : cases)
        EXPECT_EQ(ScreenNamedBy(one.display), one.screen) << (one.display ? one.display : "(null)");
}

} // namespace
