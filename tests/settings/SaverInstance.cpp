// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The screen saver library is not part of this runner: the module handle it
// would hold comes from the test's main.
#include "scrnsave/ScreenSaver.h"

#include <gtest/gtest.h>

HINSTANCE SaverInstance = nullptr;

int main(int argc, char** argv)
{
    SaverInstance = GetModuleHandleA(nullptr);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
