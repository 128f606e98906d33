// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The idle watcher's lock file names: one valid file name per session, and
// different sessions never sharing one.
#include "scrnsave/WhenIdle.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(WhenIdle, LockNames)
{
    struct {
        std::string session;
        std::string name;
    } const cases[] = {
        {"x11-:1", "ruvelin-when-idle-x11-:1.lock"},
        {"wayland-wayland-0", "ruvelin-when-idle-wayland-wayland-0.lock"},
        {"wayland-/run/user/1000/wl 0", "ruvelin-when-idle-wayland-%2Frun%2Fuser%2F1000%2Fwl%200.lock"},
        {"..", "ruvelin-when-idle-%2E..lock"},
        {"a%b", "ruvelin-when-idle-a%25b.lock"},
        {"", "ruvelin-when-idle-.lock"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WatcherLockName(c.session), c.name) << c.session;

    // Long names are cut with a hash of the whole: still unique, one name
    // well below NAME_MAX, no folder in it.
    const std::string longA = "wayland-/" + std::string(400, 'a') + "/x";
    const std::string longB = "wayland-/" + std::string(400, 'a') + "/y";
    std::set<std::string> names;
    for (const std::string& session : {longA, longB, std::string(400, '/')}) {
        const std::string name = WatcherLockName(session);
        EXPECT_LE(name.size(), 200u);
        EXPECT_EQ(name.find('/'), std::string::npos);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), 3u);
}

} // namespace
