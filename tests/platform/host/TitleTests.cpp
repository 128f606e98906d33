// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Window titles in the encodings of WM_NAME: Latin-1 where it holds the
// title, else COMPOUND_TEXT.

#include "platform/host/x11/Title.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::host::CompoundText;
using platform::host::Latin1Text;

struct TitleCase {
    const char* name;
    std::string utf8;
    bool latin1;          // whether Latin-1 holds it
    std::string expected; // its Latin-1 where it does, else its COMPOUND_TEXT
};

class TitleEncodingTest : public testing::TestWithParam<TitleCase> { };

TEST_P(TitleEncodingTest, EncodesTheTitle)
{
    const TitleCase& title = GetParam();
    std::string latin1;
    ASSERT_EQ(Latin1Text(title.utf8, latin1), title.latin1);
    EXPECT_EQ(title.latin1 ? latin1 : CompoundText(title.utf8), title.expected);
}

INSTANTIATE_TEST_SUITE_P(Titles, TitleEncodingTest,
                         testing::Values(TitleCase{"Empty", "", true, ""}, TitleCase{"Ascii", "Stars", true, "Stars"},
                                         TitleCase{"Latin1", "Caf\xc3\xa9 \xc2\xa0!", true, "Caf\xe9 \xa0!"},
                                         // 星 is JIS X 0208 0x4031: 0xC0B1 in the right half.
                                         TitleCase{"Japanese", "\xe6\x98\x9f", false, "\x1b$)B\xc0\xb1"},
                                         // Back from Japanese to Latin-1, the right half is designated again.
                                         TitleCase{"JapaneseThenLatin1", "\xe6\x98\x9f\xc3\xa9", false,
                                                   "\x1b$)B\xc0\xb1\x1b-A\xe9"},
                                         TitleCase{"AsciiAroundJapanese",
                                                   "a\xe6\x98\x9f"
                                                   "b",
                                                   false,
                                                   "a\x1b$)B\xc0\xb1"
                                                   "b"},
                                         // Neither Latin-1 nor JIS X 0208 holds an emoji.
                                         TitleCase{"Emoji", "\xf0\x9f\x8c\x9f", false, "?"},
                                         // A lead byte without its continuation, a stray continuation.
                                         TitleCase{"CutSequence", "x\xe6\x98", false, "x??"},
                                         TitleCase{"StrayContinuation", "\x80y", false, "?y"}),
                         [](const testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

} // namespace
