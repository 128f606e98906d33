// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The program's own resources: bitmaps by name, used in place, and strings.

#include "support/ScratchProfile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ResourceTest, ModuleHandleOfTheProgramExists) { EXPECT_NE(GetModuleHandleA(nullptr), nullptr); }

TEST(ResourceTest, BitmapByStringNameIsFoundWithoutRegardToCase)
{
    HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_NE(FindResourceA(module, "TESTBMP", RT_BITMAP), nullptr);
    EXPECT_NE(FindResourceA(module, "testbmp", RT_BITMAP), nullptr);
    EXPECT_NE(FindResourceA(module, "TestBmp", RT_BITMAP), nullptr);
}

TEST(ResourceTest, MissingBitmapIsNotFound)
{
    HMODULE module = GetModuleHandleA(nullptr);
    EXPECT_EQ(FindResourceA(module, "NOSUCHBMP", RT_BITMAP), nullptr);
    EXPECT_EQ(FindResourceA(module, "TESTBMP", RT_DIALOG), nullptr);
}

TEST(ResourceTest, BitmapIsReturnedInPlace)
{
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC first = FindResourceA(module, "TESTBMP", RT_BITMAP);
    HRSRC second = FindResourceA(module, "TESTBMP", RT_BITMAP);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const void* a = LockResource(LoadResource(module, first));
    const void* b = LockResource(LoadResource(module, second));
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(a, b);
}

TEST(ResourceTest, BitmapBytesAreTheFileWithoutItsFileHeader)
{
    std::string file = testsupport::ReadBytes(std::string(RUVELIN_TEST_FIXTURES) + "/testbmp.bmp");
    ASSERT_GT(file.size(), 14u);
    std::string expected = file.substr(14);

    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, "TESTBMP", RT_BITMAP);
    ASSERT_NE(resource, nullptr);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(SizeofResource(module, resource), expected.size());
    EXPECT_EQ(std::string(bytes, expected.size()), expected);
}

TEST(ResourceTest, LoadStringGivesTheSectionName)
{
    char buffer[60];
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 1007, buffer, sizeof buffer), 20);
    EXPECT_STREQ(buffer, "Screen Saver.Ruvelin");
}

TEST(ResourceTest, LoadStringCutsALongStringAndTerminatesIt)
{
    const std::string full = "This string is longer than sixty bytes, so that a sixty-byte buffer must cut it.";
    char buffer[61];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 2001, buffer, 60), 59);
    EXPECT_EQ(buffer[59], '\0');
    EXPECT_EQ(std::string(buffer), full.substr(0, 59));
    EXPECT_EQ(buffer[60], 'x');
}

TEST(ResourceTest, LoadStringOfAMissingStringGivesZero)
{
    char buffer[60];
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 2002, buffer, sizeof buffer), 0);
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 40000, buffer, sizeof buffer), 0);
}

} // namespace
