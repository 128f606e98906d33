// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "RecordOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// These tests feed argument lists written out in code to the recorder's command-line parser and
// check the options or the error text that come back. Parse puts a program name in front, because
// element 0 of an argument vector is the program and not an option, and hands the whole list on
// with an options object the test owns. One test covers accepted forms and defaults, one the exact
// messages, and one a table of refused lines.
bool Parse(std::vector<const char*> arguments, record::RecordOptions& options)
{
    arguments.insert(arguments.begin(), "ruvelin-record");
    std::string error;
    const bool ok = record::ParseRecordOptions(static_cast<int>(arguments.size()), arguments.data(), options, error);
    // A result of true must come with an empty message and false with a filled one, so a refusal
    // without a text fails here even when the test wanted a refusal.
    EXPECT_EQ(ok, error.empty()) << error;
    return ok;
}

TEST(RecordOptionsTest, ReadsEveryOptionInBothForms)
{
    record::RecordOptions options;
    // The list mixes values given as the next word with values after an equals sign. The seed is
    // 2^32 - 1, the top of the unsigned 32-bit range; one more is among the refused lines below.
    ASSERT_TRUE(Parse(
        {"--size", "480x320", "--stars=24", "--seed", "4294967295", "--ticks=7", "--output", "a.gif", "--zoom", "3"},
        options));
    EXPECT_EQ(options.width, 480);
    EXPECT_EQ(options.height, 320);
    EXPECT_EQ(options.stars, 24);
    ASSERT_TRUE(options.seed.has_value());
    EXPECT_EQ(*options.seed, 4294967295u);
    EXPECT_EQ(options.ticks, 7);
    EXPECT_EQ(options.output, "a.gif");
    EXPECT_EQ(options.zoom, 3);
    EXPECT_FALSE(options.help);
    EXPECT_FALSE(options.version);

    record::RecordOptions asked;
    ASSERT_TRUE(Parse({"--version", "--help"}, asked));
    EXPECT_TRUE(asked.version);
    EXPECT_TRUE(asked.help);

    record::RecordOptions defaults;
    ASSERT_TRUE(Parse({}, defaults));
    EXPECT_EQ(defaults.width, 640);
    EXPECT_EQ(defaults.stars, 10);
    EXPECT_FALSE(defaults.seed.has_value());
    EXPECT_EQ(defaults.zoom, 1);

    // The 5 comes first so that the later word has to replace it; without it, a zoom of 1 could
    // just be the untouched default.
    for (const char* automatic : {"--zoom=0", "--zoom=auto"}) {
        record::RecordOptions options;
        ASSERT_TRUE(Parse({"--zoom=5", automatic}, options));
        EXPECT_EQ(options.zoom, 1) << automatic;
    }
}

// The message names the word that is wrong, as it was given.
TEST(RecordOptionsTest, ErrorsNameTheWord)
{
    const struct {
        std::vector<const char*> arguments;
        const char* error;
    } cases[] = {
        {{"--sta", "5"}, "unknown option '--sta'"},
        {{"--ticks", "3", "stray"}, "unknown option 'stray'"},
        {{"--"}, "unknown option '--'"},
        {{"--output"}, "--output needs a value"},
        {{"--stars=65"}, "--stars wants a number from 1 to 64, not '65'"},
    };
    for (const auto& c : cases) {
        std::vector<const char*> argv{"ruvelin-record"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        record::RecordOptions options;
        std::string error;
        // The parser is called directly here because Parse keeps the error text to itself.
        EXPECT_FALSE(record::ParseRecordOptions(static_cast<int>(argv.size()), argv.data(), options, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(RecordOptionsTest, RefusesBadCommandLines)
{
    // Several entries sit just past a limit: 65 stars where 64 is the top, or seed 4294967296,
    // which is 2^32.
    const std::vector<std::vector<const char*>> bad = {
        {"--size", "480"},
        {"--size", "0x320"},
        {"--size", "480x-1"},
        {"--size", "16385x10"},
        {"--size", "4x4x4"},
        {"--stars", "0"},
        {"--stars", "65"},
        {"--stars", "1e1"},
        {"--seed", "-1"},
        {"--seed", "4294967296"},
        {"--ticks", "0"},
        {"--ticks", ""},
        {"--output", ""},
        {"--output"},
        {"--bogus"},
        {"stray"},
        {"--version=1"},
        {"-version"},
        {"--zoom", "9"},
        {"--zoom", "-1"},
        {"--zoom", "Auto"},
        {"--zoom", ""},
        // Only whole option names, one option to a word, and no words that are no option.
        {"--sta", "5"},
        {"--out=a.gif"},
        {"--s", "5"},
        {"-hh"},
        {"-x"},
        {"--"},
        {"--stars", "5", "--", "x"},
        {"-"},
        {"--stars", "+5"},
        {"--seed", " 5"},
        {"--ticks", "0x10"},
    };
    for (const auto& arguments : bad) {
        record::RecordOptions options;
        // Each list holds at least one word, so arguments[0] exists; the second is printed only if
        // there is one.
        EXPECT_FALSE(Parse(arguments, options)) << arguments[0] << " " << (arguments.size() > 1 ? arguments[1] : "");
    }
}

} // namespace
