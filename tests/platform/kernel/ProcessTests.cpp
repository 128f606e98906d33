// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Time, version and the program's own path.

#include "support/ScratchProfile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(KernelTest, VersionIsAnNTVersion)
{
    EXPECT_EQ(GetVersion() & 0x80000000u, 0u);
    // The low byte of the result is the major version.
    EXPECT_GE(GetVersion() & 0xFFu, 5u);
}

// The count moves on while the program sleeps and never goes back. Under Wine
// it is a page the server writes every 16 ms or so, and a busy server writes
// it later than one short sleep.
TEST(KernelTest, TickCountDoesNotGoBack)
{
    DWORD const start = GetTickCount();
    DWORD last = start;
    for (int i = 0; i < 1000 && last == start; ++i) {
        Sleep(10);
        DWORD const now = GetTickCount();
        EXPECT_LT(static_cast<DWORD>(now - last), 0x80000000u) << last << " then " << now;
        last = now;
    }
    EXPECT_NE(last, start);
}

TEST(KernelTest, ModuleFileNameIsTheRunningProgram)
{
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    ASSERT_GT(length, 0u);
    EXPECT_EQ(length, std::strlen(path));
    EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
}

TEST(KernelTest, ModuleFileNameIsCutToTheBuffer)
{
    // One byte more than the size passed: the fifth must keep its 'x'. A cut path returns the size
    // given, 4.
    char path[5];
    std::memset(path, 'x', sizeof path);
    EXPECT_EQ(GetModuleFileNameA(nullptr, path, 4), 4u);
    EXPECT_EQ(path[4], 'x');
}

} // namespace
