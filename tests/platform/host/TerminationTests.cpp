// SPDX-FileCopyrightText: 2027 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The termination watcher (host/Termination.cpp), in a child process each: a
// start-up that outlives its deadline is reported and ends with 255, and a
// SIGTERM that no message loop takes ends the process with 0, where the main
// thread is stuck and never looks again.

#include "platform/host/Host.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace {

using namespace platform::host;

[[noreturn]] void StuckForEver()
{
    for (;;)
        pause();
}

TEST(TerminationTest, AStartUpPastItsDeadlineIsReportedAndEndsWith255)
{
    EXPECT_EXIT(
        {
            InstallTerminationHandlers();
            ArmStartupDeadline(10, [] { std::fputs("the server does not answer\n", stderr); });
            StuckForEver();
        },
        testing::ExitedWithCode(255), "the server does not answer");
}

TEST(TerminationTest, ASigtermThatNoLoopTakesEndsWith0EvenBeforeTheDeadline)
{
    EXPECT_EXIT(
        {
            InstallTerminationHandlers();
            ArmStartupDeadline(600000, [] { std::fputs("deadline\n", stderr); });
            std::raise(SIGTERM);
            StuckForEver();
        },
        testing::ExitedWithCode(0), "^$");
}

} // namespace
