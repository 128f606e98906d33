// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The program's own resources: bitmaps by name, used in place, and strings.

#include "support/ScratchProfile.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks the lookups a program makes in its own module and in user32: exported functions by name,
// bitmaps by name and type, and strings by number. The resource tests start from the handle of the
// running program and go from there to FindResourceA, LoadResource and LockResource, or straight
// to LoadStringA. They rely on resources linked into the test program, and the bitmap is compared
// with the fixture file on disk.
TEST(ResourceTest, ModuleHandleOfTheProgramExists) { EXPECT_NE(GetModuleHandleA(nullptr), nullptr); }

// What a program looks up at run time in user32: GetDpiForWindow, found under
// the module's name in any case, with or without ".dll"; nothing else by a name
// user32 does not export, and no module of a made-up name.
TEST(ResourceTest, GetDpiForWindowIsLookedUpInUser32)
{
    for (const char* name : {"user32.dll", "USER32.DLL", "User32"}) {
        HMODULE user = GetModuleHandleA(name);
        ASSERT_NE(user, nullptr) << name;
        EXPECT_NE(GetProcAddress(user, "GetDpiForWindow"), nullptr) << name;
        EXPECT_EQ(GetProcAddress(user, "NoSuchExportOfUser32"), nullptr) << name;
    }
    // A prefix of the module's name or a shortened extension must not match.
    EXPECT_EQ(GetModuleHandleA("user3"), nullptr);
    EXPECT_EQ(GetModuleHandleA("user32.dl"), nullptr);
    EXPECT_EQ(GetModuleHandleA("nosuchmodule.dll"), nullptr);

    using DpiForWindow = UINT(WINAPI*)(HWND);
    // The step through void* avoids the warning some compilers give for a direct cast between
    // unlike function pointer types.
    const auto dpiForWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "GetDpiForWindow")));
    ASSERT_TRUE(testsupport::RegisterOnce("DpiLookupWindow", DefWindowProcA));
    HWND window = CreateWindowExA(0, "DpiLookupWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    // The window's DPI has to agree with what its own device context reports.
    EXPECT_EQ(static_cast<int>(dpiForWindow(window)), GetDeviceCaps(dc, LOGPIXELSX));
    ReleaseDC(window, dc);
    DestroyWindow(window);
}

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
    // The type is part of the lookup, so an existing name under another type is not found.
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
    // Equal addresses from two separate lookups show that no copy is made for each load.
    EXPECT_EQ(a, b);
}

TEST(ResourceTest, BitmapBytesAreTheFileWithoutItsFileHeader)
{
    std::string file = testsupport::ReadBytes(std::string(RUVELIN_TEST_FIXTURES) + "/testbmp.bmp");
    ASSERT_GT(file.size(), 14u);
    // A .bmp file starts with a 14-byte BITMAPFILEHEADER, which a bitmap resource leaves out.
    std::string expected = file.substr(14);

    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, "TESTBMP", RT_BITMAP);
    ASSERT_NE(resource, nullptr);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, resource)));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(SizeofResource(module, resource), expected.size());
    // The length is passed explicitly because bitmap data may contain zero bytes.
    EXPECT_EQ(std::string(bytes, expected.size()), expected);
}

TEST(ResourceTest, LoadStringGivesTheSectionName)
{
    char buffer[60];
    // The 20 characters are counted without the terminator.
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 1007, buffer, sizeof buffer), 20);
    EXPECT_STREQ(buffer, "Screen Saver.Ruvelin");
}

TEST(ResourceTest, LoadStringCutsALongStringAndTerminatesIt)
{
    const std::string full = "This string is longer than sixty bytes, so that a sixty-byte buffer must cut it.";
    char buffer[61];
    // The buffer has one byte more than the call is told about. Of the 60 bytes allowed, 59 take
    // text and one the terminator, so the last 'x' survives unless the call writes too far.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 2001, buffer, 60), 59);
    EXPECT_EQ(buffer[59], '\0');
    EXPECT_EQ(std::string(buffer), full.substr(0, 59));
    EXPECT_EQ(buffer[60], 'x');
}

TEST(ResourceTest, LoadStringOfAMissingStringGivesZero)
{
    char buffer[60];
    // Strings are stored in blocks of 16, and 2002 shares its block with the existing 2001, so
    // this covers an empty place in a block that is there. 40000 belongs to a different block.
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 2002, buffer, sizeof buffer), 0);
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 40000, buffer, sizeof buffer), 0);
}

} // namespace
