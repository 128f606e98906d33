// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Which idle source a watcher tries first: the compositor's protocols on
// Wayland (ext-idle-notify-v1 before KDE's), then GNOME's monitor on the
// session bus, and the X server only after both, since under a compositor
// DISPLAY names Xwayland, which sees only the input of X clients.
#include "platform/host/idle/IdleSource.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform::host::IdleEnvironment;
using platform::host::IdleSourceKind;

TEST(IdleSourceTest, Order)
{
    using K = IdleSourceKind;
    struct {
        IdleEnvironment environment;
        std::vector<IdleSourceKind> order;
    } const cases[] = {
        {{"wayland-0", ":0", "unix:path=/run/user/1000/bus"}, {K::Wayland, K::MutterIdleMonitor, K::X11IdleTime}},
        {{"wayland-0", nullptr, nullptr}, {K::Wayland}},
        {{nullptr, ":1", nullptr}, {K::X11IdleTime}},
        {{nullptr, ":1", "unix:path=/b"}, {K::MutterIdleMonitor, K::X11IdleTime}},
        {{"", "", ""}, {}},
        {{nullptr, nullptr, nullptr}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::host::IdleSourceOrder(c.environment), c.order)
            << (c.environment.waylandDisplay ? c.environment.waylandDisplay : "-") << " "
            << (c.environment.display ? c.environment.display : "-");
}

TEST(IdleSourceTest, WaylandProtocol)
{
    EXPECT_STREQ(platform::host::ChooseWaylandIdle(true, true), "ext_idle_notifier_v1");
    EXPECT_STREQ(platform::host::ChooseWaylandIdle(true, false), "ext_idle_notifier_v1");
    EXPECT_STREQ(platform::host::ChooseWaylandIdle(false, true), "org_kde_kwin_idle");
    EXPECT_EQ(platform::host::ChooseWaylandIdle(false, false), nullptr);
}

} // namespace
