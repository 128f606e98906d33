// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The Linux program's argv: the Windows lines, XScreenSaver's options, and the
// reasons given for a bad command line.
#include "scrnsave/Arguments.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace {

// Feeds word lists to ParseArguments and compares the result, then checks the smaller functions
// that go with it: reading minutes and zooms, deciding whether a display is there or needed, and
// the usage texts. Most command lines are rows of Case, run through the one test of ArgumentCases
// by three lists: Windows lines, XScreenSaver options and bad lines. The other tests use tables or
// calls of their own. The command lines pass through Parse, which adds the program's name and the
// closing null, so a row holds only the words typed after the name.
struct Case {
    std::vector<const char*> argv; // without the program's name
    Launch launch;
    // The words that are not options, joined by single spaces: "/p", "--count=7", "99" gives "/p
    // 99".
    const char* line = "";
    SaverMode mode = SaverMode::ConfigureAlone;
    std::uintptr_t handle = 0;
    // Empty both when no window id was given and when the given one could not be read, as with
    // "zz".
    std::optional<unsigned long> windowId = std::nullopt;
    std::optional<std::int32_t> count = std::nullopt;
    const char* error = "";
};

// GoogleTest prints a failing row with this operator. The quotes show where words end, which tells
// '/p' '1234' from '/p 1234'.
std::ostream& operator<<(std::ostream& out, const Case& c)
{
    out << "ruvelin";
    for (const char* word : c.argv)
        out << " '" << word << "'";
    return out;
}

Arguments Parse(const std::vector<const char*>& words)
{
    std::vector<const char*> argv{"ruvelin"};
    argv.insert(argv.end(), words.begin(), words.end());
    // C promises a null after the last argument, and argc does not count it: for "/p" and "1234"
    // the vector holds four entries and argc is 3.
    argv.push_back(nullptr);
    return ParseArguments(static_cast<int>(argv.size()) - 1, argv.data());
}

class ArgumentCases : public testing::TestWithParam<Case> { };

TEST_P(ArgumentCases, Outcome)
{
    const Case& c = GetParam();
    const Arguments parsed = Parse(c.argv);
    EXPECT_EQ(parsed.launch, c.launch);
    EXPECT_EQ(parsed.error, c.error);
    EXPECT_EQ(parsed.count, c.count);
    // Rows for other launches fill line, mode and handle only to reach later fields, since the
    // braces go by position, so these are compared for a Windows line alone.
    if (c.launch == Launch::WindowsLine) {
        EXPECT_EQ(parsed.line, c.line);
        EXPECT_EQ(parsed.mode, c.mode);
        EXPECT_EQ(parsed.handle, c.handle);
    }
    if (c.launch == Launch::WindowId) {
        EXPECT_EQ(parsed.windowId, c.windowId);
    }
}

using L = Launch;
using M = SaverMode;

// The letter after the slash or dash picks the mode, so "/save" runs like "/s", and a handle may
// follow it after a space, a colon or nothing. Options are lifted out from between the words. In
// "-s", "--count", "-p" the last word is the value of --count, so it is no second mode, and having
// no digits it reads as 0.
INSTANTIATE_TEST_SUITE_P(
    WindowsLines, ArgumentCases,
    testing::Values(
        Case{{}, L::WindowsLine, "", M::ConfigureAlone}, Case{{"/s"}, L::WindowsLine, "/s", M::Run},
        Case{{"-S"}, L::WindowsLine, "-S", M::Run}, Case{{"/save"}, L::WindowsLine, "/save", M::Run},
        Case{{"/c"}, L::WindowsLine, "/c", M::Configure},
        Case{{"-c:1234"}, L::WindowsLine, "-c:1234", M::Configure, 1234},
        Case{{"/p", "1234"}, L::WindowsLine, "/p 1234", M::Preview, 1234},
        Case{{"/p 1234"}, L::WindowsLine, "/p 1234", M::Preview, 1234},
        Case{{"-p1234"}, L::WindowsLine, "-p1234", M::Preview, 1234},
        Case{{"/l:77"}, L::WindowsLine, "/l:77", M::Preview, 77}, Case{{"/p"}, L::WindowsLine, "/p", M::Preview, 0},
        Case{{"/a"}, L::WindowsLine, "/a", M::ChangePassword}, Case{{"-"}, L::WindowsLine, "-", M::ConfigureAlone},
        // A word of dashes alone is a word of the Windows line, not the end of the options.
        Case{{"--", "/s"}, L::WindowsLine, "-- /s", M::Run}, Case{{"--"}, L::WindowsLine, "--", M::ConfigureAlone},
        Case{{"-s", "--count", "-p"}, L::WindowsLine, "-s", M::Run, 0, std::nullopt, 0},
        Case{{"/s", "--count", "5"}, L::WindowsLine, "/s", M::Run, 0, std::nullopt, 5},
        Case{{"/p", "--count=7", "99"}, L::WindowsLine, "/p 99", M::Preview, 99, std::nullopt, 7},
        Case{{"/x"}, L::Bad, "", M::ConfigureAlone, 0, std::nullopt, std::nullopt, "/x: not a mode of this program"},
        Case{{"1234"},
             L::Bad,
             "",
             M::ConfigureAlone,
             0,
             std::nullopt,
             std::nullopt,
             "1234: not a mode of this program"}));

// Options take one dash or two. A repeated option keeps its last value: counts 3 and 9 give 9. A
// count is read as far as its digits go, " 12x" giving 12, and stops at the ends of the 32-bit
// range. A window id is decimal or, after 0x, hexadecimal, so 0X10 is 16; 0x100000000 needs more
// than 32 bits and leaves the id empty, though the launch is still WindowId. In "--visual",
// "--root" the second word is swallowed as a value, so no mode is left.
INSTANTIATE_TEST_SUITE_P(
    XScreenSaver, ArgumentCases,
    testing::Values(
        Case{{"--root"}, L::Root}, Case{{"-root"}, L::Root},
        Case{{"--root", "--count", "3"}, L::Root, "", M::ConfigureAlone, 0, std::nullopt, 3},
        Case{{"--root", "-count", "3"}, L::Root, "", M::ConfigureAlone, 0, std::nullopt, 3},
        Case{{"--root", "--count=3"}, L::Root, "", M::ConfigureAlone, 0, std::nullopt, 3},
        Case{{"--count", "3", "--count", "9", "--root"}, L::Root, "", M::ConfigureAlone, 0, std::nullopt, 9},
        // Out of range and unreadable counts are kept for the star count's own check.
        Case{{"--root", "--count", "0"}, L::Root, "", M::ConfigureAlone, 0, std::nullopt, 0},
        Case{{"--root", "--count", "65"}, L::Root, "", M::ConfigureAlone, 0, std::nullopt, 65},
        Case{{"--root", "--count", "-5"}, L::Root, "", M::ConfigureAlone, 0, std::nullopt, -5},
        Case{{"--root", "--count", "many"}, L::Root, "", M::ConfigureAlone, 0, std::nullopt, 0},
        Case{{"--root", "--count", " 12x"}, L::Root, "", M::ConfigureAlone, 0, std::nullopt, 12},
        Case{{"--root", "--count", "99999999999"}, L::Root, "", M::ConfigureAlone, 0, std::nullopt, INT32_MAX},
        Case{{"--root", "--count", "-99999999999"}, L::Root, "", M::ConfigureAlone, 0, std::nullopt, INT32_MIN},
        // As XScreenSaver's display modes read them: the window id wins over --root.
        Case{{"--root", "--window-id", "77"}, L::WindowId, "", M::ConfigureAlone, 0, 77ul},
        Case{{"--window-id", "77", "-root", "--root"}, L::WindowId, "", M::ConfigureAlone, 0, 77ul},
        Case{{"--window-id", "77", "--window-id", "78"}, L::WindowId, "", M::ConfigureAlone, 0, 78ul},
        Case{{"--window-id", "0x1a00003"}, L::WindowId, "", M::ConfigureAlone, 0, 0x1a00003ul},
        Case{{"-window-id", "12345"}, L::WindowId, "", M::ConfigureAlone, 0, 12345ul},
        Case{{"--window-id=0X10"}, L::WindowId, "", M::ConfigureAlone, 0, 16ul},
        Case{{"--window-id", "zz"}, L::WindowId, "", M::ConfigureAlone, 0, std::nullopt},
        Case{{"--window-id", "0x"}, L::WindowId, "", M::ConfigureAlone, 0, std::nullopt},
        Case{{"--window-id", "0x100000000"}, L::WindowId, "", M::ConfigureAlone, 0, std::nullopt},
        Case{{"--root", "--fps", "--no-fps", "--install", "--noinstall", "--no-install", "--mono", "--sync",
              "--synchronous", "--no-sound", "--pair", "--iconic", "--reverse", "-rv"},
             L::Root},
        Case{{"--root", "--visual",   "TrueColor",    "--delay", "20000",        "-geometry", "640x480+10+20", "-fg",
              "red",    "--bg=black", "--foreground", "x",       "--background", "y",         "-xrm",          "*a: b",
              "-name",  "n",          "-title",       "t"},
             L::Root},
        // A value is taken whatever it looks like.
        Case{{"--visual", "--root"}, L::WindowsLine, "", M::ConfigureAlone}, Case{{"--help"}, L::Help},
        Case{{"/s", "-help"}, L::Help}, Case{{"--version"}, L::Version}));

// Each row gives the whole reason text. An unknown name is quoted without its value, so
// "--bogus=1" reports --bogus, and two modes are named in the order they were typed. A known flag
// with a value, "--fps=1", gets a reason of its own. "-save" is read as an option name and
// refused, while "/save" in the Windows lines is a mode.
INSTANTIATE_TEST_SUITE_P(
    BadLines, ArgumentCases,
    testing::Values(
        Case{{"--root", "--bogus"},
             L::Bad,
             "",
             M::ConfigureAlone,
             0,
             std::nullopt,
             std::nullopt,
             "unknown option --bogus"},
        Case{{"-save"}, L::Bad, "", M::ConfigureAlone, 0, std::nullopt, std::nullopt, "unknown option -save"},
        Case{{"--window"}, L::Bad, "", M::ConfigureAlone, 0, std::nullopt, std::nullopt, "unknown option --window"},
        Case{{"--bogus=1"}, L::Bad, "", M::ConfigureAlone, 0, std::nullopt, std::nullopt, "unknown option --bogus"},
        Case{{"--fps=1"}, L::Bad, "", M::ConfigureAlone, 0, std::nullopt, std::nullopt, "--fps takes no value"},
        Case{{"--root", "--count"},
             L::Bad,
             "",
             M::ConfigureAlone,
             0,
             std::nullopt,
             std::nullopt,
             "--count needs a value"},
        Case{
            {"--window-id"}, L::Bad, "", M::ConfigureAlone, 0, std::nullopt, std::nullopt, "--window-id needs a value"},
        Case{{"--root", "/s"},
             L::Bad,
             "",
             M::ConfigureAlone,
             0,
             std::nullopt,
             std::nullopt,
             "--root and /s: more than one mode"},
        Case{{"/p", "5", "--window-id", "5"},
             L::Bad,
             "",
             M::ConfigureAlone,
             0,
             std::nullopt,
             std::nullopt,
             "/p and --window-id: more than one mode"},
        // Names are taken whole: the beginning of one, however unique, is unknown.
        Case{{"--ro"}, L::Bad, "", M::ConfigureAlone, 0, std::nullopt, std::nullopt, "unknown option --ro"},
        Case{{"-coun", "3"}, L::Bad, "", M::ConfigureAlone, 0, std::nullopt, std::nullopt, "unknown option -coun"},
        Case{{"--vis=x"}, L::Bad, "", M::ConfigureAlone, 0, std::nullopt, std::nullopt, "unknown option --vis"},
        Case{{"--no"}, L::Bad, "", M::ConfigureAlone, 0, std::nullopt, std::nullopt, "unknown option --no"},
        // The reason stays one line whatever the arguments hold.
        Case{{"--bo\ngus"}, L::Bad, "", M::ConfigureAlone, 0, std::nullopt, std::nullopt, "unknown option --bo?gus"}));

// The watcher's mode: alone, or with the options its saver takes; a mode of
// its own, so not beside another.
TEST(Arguments, WhenIdle)
{
    struct {
        std::vector<const char*> argv;
        Launch launch;
        // The wait in milliseconds, at 60000 a minute: 10 gives 600000 and 0.05 gives 3000. Bad
        // rows leave it empty, and it is not compared for them.
        std::optional<std::uint32_t> idleMs;
        const char* error;
    } const cases[] = {
        {{"--when-idle", "10"}, Launch::WhenIdle, 600000u, ""},
        {{"-when-idle=0.05"}, Launch::WhenIdle, 3000u, ""},
        {{"--when-idle", "1", "--zoom", "2", "--display", ":3"}, Launch::WhenIdle, 60000u, ""},
        {{"--when-idle", "0"},
         Launch::Bad,
         std::nullopt,
         "--when-idle 0: not a number of minutes above 0, at most 71582"},
        {{"--when-idle", "soon"},
         Launch::Bad,
         std::nullopt,
         "--when-idle soon: not a number of minutes above 0, at most 71582"},
        {{"--when-idle"}, Launch::Bad, std::nullopt, "--when-idle needs a value"},
        {{"--when-idle", "1", "/s"}, Launch::Bad, std::nullopt, "--when-idle and /s: more than one mode"},
        {{"/s", "--when-idle", "1"}, Launch::Bad, std::nullopt, "/s and --when-idle: more than one mode"},
        {{"--root", "--when-idle", "1"}, Launch::Bad, std::nullopt, "--root and --when-idle: more than one mode"},
        {{"--when-idle", "1", "--window-id", "5"},
         Launch::Bad,
         std::nullopt,
         "--when-idle and --window-id: more than one mode"},
        {{"--when-idle", "1", "--count", "5"},
         Launch::Bad,
         std::nullopt,
         "--when-idle and --count: the saver the watcher starts shows the stored count"},
    };
    for (const auto& c : cases) {
        const Arguments parsed = Parse(c.argv);
        EXPECT_EQ(parsed.launch, c.launch) << c.argv[0];
        EXPECT_EQ(parsed.error, c.error);
        if (c.launch == Launch::WhenIdle) {
            EXPECT_EQ(parsed.idleMs, c.idleMs) << c.argv[1];
        }
    }
    EXPECT_FALSE(ModeNeedsDisplay(Launch::WhenIdle, SaverMode::ConfigureAlone));
}

// Minutes in decimal, as milliseconds rounded to the nearest; nothing for
// what is no such number, for 0 and past 32-bit milliseconds.
TEST(Arguments, ReadMinutes)
{
    // The limit is 71582 minutes, which is 4294920000 ms; a minute more would be 4294980000, past
    // the 32-bit maximum of 4294967295. 71582.7 is over the limit too, while 71582.000 is not.
    // Digits may be missing on one side of the point but not on both, and spaces may stand around
    // the number but not inside it. Forms that strtod would take, such as "1e3", "0x10" and "inf",
    // are refused.
    struct {
        const char* text;
        std::optional<std::uint32_t> ms;
    } const cases[] = {
        {"1", 60000u},
        {"0.05", 3000u},
        {" 2.5 ", 150000u},
        {".5", 30000u},
        {"5.", 300000u},
        {"007", 420000u},
        {"0.00001", 1u},               // 0.6 ms
        {"0.000001", 1u},              // 0.06 ms: above 0, so at least 1
        {"0.0000000000000000001", 1u}, // digits past twelve are left out, but it is above 0
        {"71582", 4294920000u},
        {"71582.000", 4294920000u},
        {"71582.7", std::nullopt},
        {"71583", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"0", std::nullopt},
        {"0.000", std::nullopt},
        {"", std::nullopt},
        {".", std::nullopt},
        {"-1", std::nullopt},
        {"+1", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,5", std::nullopt},
        {"1 5", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {nullptr, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadMinutes(c.text), c.ms) << (c.text ? c.text : "(null)");
}

// A message quotes at most PrintableLimit characters of an argument, then "…";
// a character of several UTF-8 bytes counts once and is never split.
TEST(Arguments, LongArgumentsAreQuotedInPart)
{
    // x200 is exactly as long as a quotation may be, and e is one character of two UTF-8 bytes,
    // for cuts that fall next to it.
    const std::string x200(200, 'x'), e = "\u00e9";
    // The 200 characters include the leading slash or dashes: "/" leaves room for 199 more, "--"
    // for 198. With 199 q and two e, the 200th character is the first e, kept with both its bytes,
    // and the second gives way to the ellipsis. A line break is shown as a question mark and
    // counts as one character.
    struct {
        std::string argument;
        std::string error;
    } const cases[] = {
        {x200, x200 + ": not a mode of this program"},
        {x200 + "x", x200 + "\u2026: not a mode of this program"},
        {"/" + std::string(1 << 20, 'z'), "/" + std::string(199, 'z') + "\u2026: not a mode of this program"},
        {"--" + std::string(300, 'y'), "unknown option --" + std::string(198, 'y') + "\u2026"},
        {std::string(199, 'q') + e + e, std::string(199, 'q') + e + "\u2026: not a mode of this program"},
        {std::string(199, 'q') + "\n\n", std::string(199, 'q') + "?\u2026: not a mode of this program"},
    };
    for (const auto& c : cases) {
        const Arguments parsed = Parse({c.argument.c_str()});
        EXPECT_EQ(parsed.launch, Launch::Bad);
        EXPECT_EQ(parsed.error, c.error) << c.argument.substr(0, 20);
    }
    // Each argument is cut on its own: "--root" is short and stays whole, while the other has 201
    // characters and loses its last. The temporary string lives to the end of the statement, long
    // enough for Parse.
    const Arguments both = Parse({"--root", ("/" + x200).c_str()});
    EXPECT_EQ(both.error, "--root and /" + std::string(199, 'x') + "\u2026: more than one mode");
}

TEST(Arguments, ZoomIsOneToEightOrAutomaticAndNothingElse)
{
    // 0 and "auto" both give 0, the automatic zoom, while an empty result means the text was
    // refused. Spaces around the digit are skipped, but "02" is refused, unlike the leading zeros
    // ReadMinutes takes, and "Auto" fails because case counts.
    const struct {
        const char* text;
        std::optional<std::int32_t> zoom;
    } cases[] = {
        {"1", 1},
        {"8", 8},
        {" 2 ", 2},
        {"0", 0},
        {"auto", 0},
        {"9", std::nullopt},
        {"-1", std::nullopt},
        {"02", std::nullopt},
        {"", std::nullopt},
        {"2x", std::nullopt},
        {"Auto", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadZoom(c.text), c.zoom) << "'" << c.text << "'";
    EXPECT_EQ(ReadZoom(nullptr), std::nullopt);

    EXPECT_EQ(Parse({"/s", "--zoom=3"}).zoom, std::optional<std::int32_t>(3));
    EXPECT_EQ(Parse({"--root", "-zoom", "auto"}).zoom, std::optional<std::int32_t>(0));
    // Without the option the zoom stays empty, which is distinct from the 0 of an explicit "auto".
    EXPECT_EQ(Parse({"--root"}).zoom, std::nullopt);
    const Arguments bad = Parse({"--root", "--zoom", "9"});
    EXPECT_EQ(bad.launch, Launch::Bad);
    EXPECT_EQ(bad.error, "--zoom 9: not 1 to 8, 0 or auto");
    // The value is quoted as every argument is, on one line.
    EXPECT_EQ(Parse({"--zoom", "2\n3"}).error, "--zoom 2?3: not 1 to 8, 0 or auto");
}

TEST(Arguments, DisplayOptionIsKept)
{
    // The option takes ":5" as its value, so the word does not join the Windows line, and --root
    // after it is still the only mode.
    const Arguments parsed = Parse({"--display", ":5", "--root"});
    EXPECT_EQ(parsed.launch, Launch::Root);
    EXPECT_EQ(parsed.display, std::optional<std::string>(":5"));
}

TEST(Arguments, DisplayComesFromTheEnvironmentOrTheDummyDriverByName)
{
    // Either display name is enough by itself. Of the drivers tried here only "dummy" counts, in
    // upper or lower case but as a whole word, so "DUMMY" passes and "dummy2" does not.
    const struct {
        const char* display;
        const char* wayland;
        const char* driver;
        bool available;
    } cases[] = {
        {":0", nullptr, nullptr, true},     {nullptr, "wayland-0", nullptr, true},  {"", "", nullptr, false},
        {nullptr, nullptr, nullptr, false}, {nullptr, nullptr, "dummy", true},      {nullptr, nullptr, "DUMMY", true},
        {nullptr, nullptr, "x11", false},   {nullptr, nullptr, "offscreen", false}, {nullptr, nullptr, "dummy2", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DisplayAvailable(c.display, c.wayland, c.driver), c.available)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
            << (c.driver ? c.driver : "-");
}

TEST(Arguments, ModesThatOpenWindowsNeedADisplay)
{
    EXPECT_TRUE(ModeNeedsDisplay(Launch::Root, SaverMode::ConfigureAlone));
    EXPECT_TRUE(ModeNeedsDisplay(Launch::WindowId, SaverMode::ConfigureAlone));
    for (SaverMode mode : {SaverMode::Run, SaverMode::Configure, SaverMode::ConfigureAlone, SaverMode::Preview})
        EXPECT_TRUE(ModeNeedsDisplay(Launch::WindowsLine, mode));
    // Within the Windows line the saver mode decides, and ChangePassword is the one tried here
    // that needs no display.
    EXPECT_FALSE(ModeNeedsDisplay(Launch::WindowsLine, SaverMode::ChangePassword));
    // Run would need a display on a Windows line, so passing it here shows that these launches
    // decide the answer by themselves.
    for (Launch launch : {Launch::Help, Launch::Version, Launch::Bad})
        EXPECT_FALSE(ModeNeedsDisplay(launch, SaverMode::Run));
}

TEST(Arguments, UsageNamesEveryModeAndOption)
{
    const std::string usage = UsageText();
    for (const char* word :
         {"/s",        "/c",         "/p ID",     "/l ID",  "/a",         "--root",    "--window-id ID",
          "--count N", "--zoom N",   "--display", "--help", "--version",  "--fps",     "--visual",
          "--delay",   "--geometry", "--mono",    "--sync", "--no-sound", "--install", "Exit status"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
    // Not even a closing line break is allowed, so whoever prints the line has to end it.
    EXPECT_EQ(UsageLine().find('\n'), std::string::npos);
}

} // namespace
