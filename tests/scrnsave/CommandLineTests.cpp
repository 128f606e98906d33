// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "scrnsave/CommandLine.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// Reads raw Windows command lines with ParseCommandLine and compares the result with a table. Each
// row gives a text and the mode and handle expected from it, and one parameterised test checks
// both. A null pointer has a test of its own, because the row printer streams the text.
struct Case {
    const char* text;
    SaverMode mode;
    std::uintptr_t handle;
};

std::ostream& operator<<(std::ostream& out, const Case& c) { return out << '"' << c.text << '"'; }

class CommandLineCases : public testing::TestWithParam<Case> { };

TEST_P(CommandLineCases, ModeAndHandle)
{
    const CommandLine parsed = ParseCommandLine(GetParam().text);
    EXPECT_EQ(parsed.mode, GetParam().mode);
    EXPECT_EQ(parsed.handle, GetParam().handle);
}

// Leading blanks, dashes and slashes are skipped and the next letter alone picks the mode, so
// "/save" is Run and "--root", read from its r, is Invalid. The handle is the run of digits after
// blanks or a colon: "/p 12x" gives 12, "/p x12" gives 0. A number too large for a handle gives 0
// and is not clamped.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineCases,
    testing::Values(Case{"/s", SaverMode::Run, 0}, Case{"-S", SaverMode::Run, 0}, Case{"s", SaverMode::Run, 0},
                    Case{" \t-/S", SaverMode::Run, 0}, Case{"/save", SaverMode::Run, 0},
                    Case{"/c", SaverMode::Configure, 0}, Case{"  /C", SaverMode::Configure, 0},
                    Case{"/c:1234", SaverMode::Configure, 1234}, Case{"/p 1234", SaverMode::Preview, 1234},
                    Case{"/P:1234", SaverMode::Preview, 1234}, Case{"-p   77", SaverMode::Preview, 77},
                    Case{"/l 5", SaverMode::Preview, 5}, Case{"/L5", SaverMode::Preview, 5},
                    Case{"/p", SaverMode::Preview, 0}, Case{"/p x12", SaverMode::Preview, 0},
                    Case{"/p 12x", SaverMode::Preview, 12}, Case{"/p 99999999999999999999999", SaverMode::Preview, 0},
                    Case{"/a 12", SaverMode::ChangePassword, 12}, Case{"/A", SaverMode::ChangePassword, 0},
                    Case{"", SaverMode::ConfigureAlone, 0}, Case{"   ", SaverMode::ConfigureAlone, 0},
                    Case{"-/", SaverMode::ConfigureAlone, 0}, Case{"/x", SaverMode::Invalid, 0},
                    Case{"1234", SaverMode::Invalid, 0}, Case{"--root", SaverMode::Invalid, 0}));

TEST(CommandLine, NullReadsAsEmpty) { EXPECT_EQ(ParseCommandLine(nullptr).mode, SaverMode::ConfigureAlone); }

} // namespace
