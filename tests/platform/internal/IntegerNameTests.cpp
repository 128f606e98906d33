// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Integer names (MAKEINTRESOURCE, MAKEINTATOM) and names that are text: a
// value is an integer only below 0x10000 and below every address at which the
// process keeps data, so that text is never taken for one, wherever the
// process keeps it.

#include "platform/kernel/IntegerName.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace {

using platform::IntegerNameLimit;
using platform::IsIntegerName;

struct NameCase {
    const char* name;
    std::uintptr_t value;
    std::uintptr_t lowestData;
    bool integer;
};

class IntegerNameTest : public testing::TestWithParam<NameCase> { };

TEST_P(IntegerNameTest, DecidesByTheValueAndWhereDataLives)
{
    EXPECT_EQ(IsIntegerName(GetParam().value, GetParam().lowestData), GetParam().integer);
}

INSTANTIATE_TEST_SUITE_P(Names, IntegerNameTest,
                         testing::Values(NameCase{"AnId", 100, IntegerNameLimit, true},
                                         NameCase{"TheHighestId", 0xFFFF, IntegerNameLimit, true},
                                         NameCase{"TheFirstAddressPastTheIds", IntegerNameLimit, IntegerNameLimit,
                                                  false},
                                         NameCase{"TextAbove64KiB", 0x7FFF1234, IntegerNameLimit, false},
                                         // WebAssembly's static data starts at 1024 unless the
                                         // link says otherwise: a class name there is text.
                                         NameCase{"TextInDataThatStartsLow", 2000, 1024, false},
                                         NameCase{"TheFirstByteOfDataThatStartsLow", 1024, 1024, false},
                                         NameCase{"AnIdBelowDataThatStartsLow", 100, 1024, true}),
                         [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

TEST(IntegerNames, EveryIdLiesBelowTheProcessData)
{
    // Else an id from 0x400 up could be text (the web build's -sGLOBAL_BASE).
    EXPECT_GE(platform::LowestDataAddress(), IntegerNameLimit);
    EXPECT_TRUE(IsIntegerName(MAKEINTRESOURCEA(2003)));
    EXPECT_TRUE(IsIntegerName(MAKEINTRESOURCEA(0xFFFF)));
}

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window, message, wParam, lParam);
}

// A class name is text wherever it lives: in the program's static data (a
// literal, the first thing the linker places), on the stack or on the heap.
TEST(IntegerNames, RegisterClassTakesClassNamesWhereverTheyLive)
{
    static const char literal[] = "IntegerNameStatic";
    char onStack[] = "IntegerNameStack";
    const auto onHeap = std::make_unique<char[]>(32);
    std::strcpy(onHeap.get(), "IntegerNameHeap");
    for (const char* name : {literal, static_cast<const char*>(onStack), static_cast<const char*>(onHeap.get())}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsIntegerName(name));
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = PlainProc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = name;
        EXPECT_NE(RegisterClassA(&windowClass), 0);
        // Found again by its text: a class of that name exists.
        EXPECT_EQ(RegisterClassA(&windowClass), 0);
    }
}

} // namespace
