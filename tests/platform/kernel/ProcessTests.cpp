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

TEST(KernelTest, TickCountDoesNotGoBack)
{
    DWORD before = GetTickCount();
    Sleep(30);
    DWORD after = GetTickCount();
    // Unsigned subtraction holds across the counter's wrap: from 0xFFFFFFF0 to 0x0000000E is 30. A
    // step back would give a difference of 0x80000000 or more, which the next check refuses.
    EXPECT_GT(static_cast<DWORD>(after - before), 0u);
    EXPECT_LT(static_cast<DWORD>(after - before), 0x80000000u);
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
