// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// ConfigDialogProc on a real dialog 2003 made from the resources. The dialog is
// modal, so each test runs it with a procedure of its own that forwards every
// message to ConfigDialogProc and, on WM_INITDIALOG, posts the test's script to
// the dialog: scroll messages, observations of control 105 and the thumb, and
// the message that closes it.
#include "support/ScratchProfile.h"

#include "platform/win32.h"
#include "saver/StarCount.h"
#include "scrnsave/ScreenSaver.h"
#include "settings/WriteStarCount.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include "platform/kernel/Profile.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::ScratchProfile;

constexpr int ScrollBarId = 104;
constexpr int CountId = 105;

// Private messages of the scripted procedure.
constexpr UINT ObserveMessage = WM_APP + 1;
constexpr UINT DefaceCountMessage = WM_APP + 2; // puts "x" into control 105
// Posts the key message of wParam (WM_KEYDOWN or WM_KEYUP) for key lParam to
// the control that has the focus when it arrives.
constexpr UINT FocusKeyMessage = WM_APP + 3;
constexpr UINT_PTR GuardTimer = 77;
// Differs from the 1 that the tests expect of an ordinary close, so a dialog ended by the guard
// timer fails every check of the result.
constexpr INT_PTR GuardResult = -77;

// Which window a scripted message's lParam names.
enum class Sender { ScrollBar, CountStatic, None };

// One message for ScriptedProc to post. Control handles do not exist while a script is being
// built, so a step names its sender and the handle is looked up once the dialog is open. The
// lParam field is used only when sender is None.
struct Step {
    UINT message;
    WPARAM wParam;
    Sender sender = Sender::None;
    LPARAM lParam = 0; // for a step without a sender
};

// MAKEWPARAM puts the scroll code into the low word and the thumb position into the high word, as
// WM_HSCROLL carries them: Scroll(SB_THUMBTRACK, 30) gives 0x001E0005. The position matters only
// for the two thumb codes.
Step Scroll(WORD code, WORD position = 0, Sender sender = Sender::ScrollBar)
{
    return Step{WM_HSCROLL, MAKEWPARAM(code, position), sender};
}
// Posted like any other step, so the snapshot shows the effect of the steps before it and none of
// those after it.
Step Observe() { return Step{ObserveMessage, 0}; }
Step Command(WORD id) { return Step{WM_COMMAND, id}; }
// Addressed to the dialog window itself, whereas FocusKey goes to the control with the focus.
Step Key(WPARAM key) { return Step{WM_KEYDOWN, key}; }
// A key pressed and released on the focused control, as the keyboard gives it.
std::vector<Step> FocusKey(LPARAM key)
{
    // Handling each of these steps posts the real key message to the back of the queue. Steps that
    // follow in the script are therefore handled before the key, so a FocusKey belongs at the end
    // of a script.
    return {Step{FocusKeyMessage, WM_KEYDOWN, Sender::None, key}, Step{FocusKeyMessage, WM_KEYUP, Sender::None, key}};
}
Step Close() { return Step{WM_CLOSE, 0}; }

struct Observation {
    std::string text; // control 105
    int thumb = 0;
    int minimum = 0;
    int maximum = 0;
};

// The script goes in, the observations and the result come out. observations[0] is the state right
// after WM_INITDIALOG, so the first Observe step of a script lands in observations[1].
struct DialogRun {
    std::vector<Step> script;
    std::vector<Observation> observations;
    INT_PTR result = 0;
};

// The way from ScriptedProc to the run in progress, as the dialog's init parameter is 0. Set only
// while RunDialog is inside DialogBoxParamA, which allows one scripted dialog at a time.
DialogRun* currentRun = nullptr;

Observation ObserveDialog(HWND dialog)
{
    Observation observation;
    // Zeroed so that the text reads as empty if nothing is copied. 32 bytes hold any 32-bit
    // decimal number with its sign and terminator.
    char text[32] = {};
    GetDlgItemTextA(dialog, CountId, text, sizeof text);
    observation.text = text;
    HWND scrollBar = GetDlgItem(dialog, ScrollBarId);
    // SB_CTL says that the handle is itself a scroll bar control, not a window with a standard
    // scroll bar at its edge. The same holds for the range below.
    observation.thumb = GetScrollPos(scrollBar, SB_CTL);
    GetScrollRange(scrollBar, SB_CTL, &observation.minimum, &observation.maximum);
    return observation;
}

// Turns a step's symbolic sender into the lParam of WM_HSCROLL: the handle of the control, or 0
// for a message that comes from no control.
LPARAM SenderHandle(HWND dialog, Sender sender)
{
    switch (sender) {
    case Sender::ScrollBar:
        return reinterpret_cast<LPARAM>(GetDlgItem(dialog, ScrollBarId));
    case Sender::CountStatic:
        return reinterpret_cast<LPARAM>(GetDlgItem(dialog, CountId));
    case Sender::None:
        return 0;
    }
    // Reached only by a value outside the enumeration, since the switch returns for all three
    // senders.
    return 0;
}

INT_PTR CALLBACK ScriptedProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        // ConfigDialogProc has to run first: the observation on the next line records the text,
        // thumb and range that it has set up.
        const INT_PTR result = ConfigDialogProc(dialog, message, wParam, lParam);
        currentRun->observations.push_back(ObserveDialog(dialog));
        // Posted messages wait for the modal loop and arrive in script order. The keys depend on
        // this too: the dialog manager turns Enter and Escape into IDOK and IDCANCEL as it takes
        // messages from the queue, and a sent message would bypass that step.
        for (const Step& step : currentRun->script)
            PostMessageA(dialog, step.message, step.wParam,
                         step.sender == Sender::None ? step.lParam : SenderHandle(dialog, step.sender));
        // Ends a dialog whose script did not close it, instead of hanging.
        SetTimer(dialog, GuardTimer, 10000, nullptr);
        // The value tells the dialog manager whether to set the default focus, so it is passed on
        // unchanged. The FocusKey steps need a focused control.
        return result;
    }
    case ObserveMessage:
        currentRun->observations.push_back(ObserveDialog(dialog));
        return TRUE;
    case DefaceCountMessage:
        SetWindowTextA(GetDlgItem(dialog, CountId), "x");
        return TRUE;
    case FocusKeyMessage:
        PostMessageA(GetFocus(), static_cast<UINT>(wParam), static_cast<WPARAM>(lParam), 0);
        return TRUE;
    case WM_TIMER:
        // Any other timer falls through to ConfigDialogProc at the end, like a message that the
        // script does not know.
        if (wParam == GuardTimer) {
            EndDialog(dialog, GuardResult);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return ConfigDialogProc(dialog, message, wParam, lParam);
}

DialogRun RunDialog(std::vector<Step> script)
{
    DialogRun run;
    run.script = std::move(script);
    // Must be set before the dialog is made, because WM_INITDIALOG arrives inside DialogBoxParamA.
    // It is cleared afterwards, since it points at a local variable of this function.
    currentRun = &run;
    run.result = DialogBoxParamA(SaverInstance, MAKEINTRESOURCEA(ConfigDialogId), nullptr, ScriptedProc, 0);
    currentRun = nullptr;
    return run;
}

std::string Number(int value) { return std::to_string(value); }

// GoogleTest builds a new fixture for each test, so each one starts with a ScratchProfile of its
// own. StarCount is a global and carries over from test to test.
class ConfigDialogTest : public testing::Test {
protected:
    ScratchProfile profile;
};

// ---- the count the dialog opens with ---------------------------------------------

struct OpeningCase {
    // Empty means that the key is missing from the profile, which is a different case from a
    // stored text that is no valid count.
    std::optional<std::string> stored;
    int shown;
};

// GoogleTest finds PrintTo through the parameter's type and uses it to describe the case in
// failure messages.
void PrintTo(const OpeningCase& openingCase, std::ostream* out)
{
    *out << (openingCase.stored ? "\"" + *openingCase.stored + "\"" : std::string("no key")) << " shows "
         << openingCase.shown;
}

class OpeningCount : public ConfigDialogTest, public testing::WithParamInterface<OpeningCase> { };

TEST_P(OpeningCount, ShowsTheStoredCountInTheTextAndOnTheThumb)
{
    profile.Store(GetParam().stored);
    const DialogRun run = RunDialog({Close()});
    // Checked first and fatally: after a failed or timed-out dialog the observations below would
    // have no meaning.
    ASSERT_EQ(run.result, 1);
    ASSERT_EQ(run.observations.size(), 1u);
    const Observation& opening = run.observations[0];
    EXPECT_EQ(opening.text, Number(GetParam().shown));
    EXPECT_EQ(opening.thumb, GetParam().shown);
    EXPECT_EQ(opening.minimum, 1);
    EXPECT_EQ(opening.maximum, 64);
    EXPECT_EQ(StarCount, GetParam().shown);
}

// A missing key gives 10, while a stored value outside 1 to 64, or one that is no number, gives
// 16. The cases "1" and "64" show that both limits are themselves valid.
INSTANTIATE_TEST_SUITE_P(Profiles, OpeningCount,
                         testing::Values(OpeningCase{std::nullopt, 10}, OpeningCase{"0", 16}, OpeningCase{"65", 16},
                                         OpeningCase{"many", 16}, OpeningCase{"1", 1}, OpeningCase{"64", 64},
                                         OpeningCase{"7", 7}));

// ---- scroll actions ------------------------------------------------------------------

struct ScrollCase {
    const char* name;
    std::string stored;
    std::vector<Step> actions; // each is followed by an observation
    std::vector<int> counts;   // the count after each action
};

void PrintTo(const ScrollCase& scrollCase, std::ostream* out) { *out << scrollCase.name; }

class ScrollActions : public ConfigDialogTest, public testing::WithParamInterface<ScrollCase> { };

TEST_P(ScrollActions, CountTextAndThumbFollowEveryAction)
{
    const ScrollCase& scrollCase = GetParam();
    // The two lists are paired by index, so a case with a forgotten entry stops here instead of
    // reading past the shorter list.
    ASSERT_EQ(scrollCase.actions.size(), scrollCase.counts.size());
    profile.Store(scrollCase.stored);
    std::vector<Step> script;
    for (const Step& action : scrollCase.actions) {
        script.push_back(action);
        script.push_back(Observe());
    }
    script.push_back(Close());
    const DialogRun run = RunDialog(script);
    ASSERT_EQ(run.result, 1);
    // One more than the actions because of the opening observation, which is also why action i is
    // compared with observation i + 1.
    ASSERT_EQ(run.observations.size(), scrollCase.counts.size() + 1);
    for (std::size_t i = 0; i < scrollCase.counts.size(); ++i) {
        const Observation& after = run.observations[i + 1];
        SCOPED_TRACE("after action " + std::to_string(i));
        EXPECT_EQ(after.text, Number(scrollCase.counts[i]));
        EXPECT_EQ(after.thumb, scrollCase.counts[i]);
    }
}

// Each count is the total after its action. In the first case 10 goes to 11, 12, 11, 10 and 9, and
// SB_ENDSCROLL leaves it at 9. In the thumb case the release reports position 5, yet the count
// stays at the last tracked 64.
INSTANTIATE_TEST_SUITE_P(
    Steps, ScrollActions,
    testing::Values(ScrollCase{"LinesAndPagesMoveByOne",
                               "10",
                               {Scroll(SB_LINERIGHT), Scroll(SB_PAGERIGHT), Scroll(SB_LINELEFT), Scroll(SB_PAGELEFT),
                                Scroll(SB_PAGELEFT), Scroll(SB_ENDSCROLL)},
                               {11, 12, 11, 10, 9, 9}},
                    ScrollCase{"LeftStopsAtOne",
                               "1",
                               {Scroll(SB_LINELEFT), Scroll(SB_ENDSCROLL), Scroll(SB_PAGELEFT), Scroll(SB_ENDSCROLL)},
                               {1, 1, 1, 1}},
                    ScrollCase{"RightStopsAtSixtyFour",
                               "64",
                               {Scroll(SB_LINERIGHT), Scroll(SB_ENDSCROLL), Scroll(SB_PAGERIGHT), Scroll(SB_ENDSCROLL)},
                               {64, 64, 64, 64}},
                    ScrollCase{"ThumbReleaseKeepsTheTrackedCount",
                               "10",
                               {Scroll(SB_THUMBTRACK, 30), Scroll(SB_THUMBTRACK, 64), Scroll(SB_THUMBPOSITION, 5),
                                Scroll(SB_ENDSCROLL)},
                               {30, 64, 64, 64}},
                    ScrollCase{"TopBottomAndUnknownCodesChangeNothing",
                               "20",
                               {Scroll(SB_TOP), Scroll(SB_BOTTOM), Scroll(9), Scroll(0x7FFF)},
                               {20, 20, 20, 20}}),
    [](const testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigDialogTest, ScrollMessagesFromOtherSendersChangeAndUpdateNothing)
{
    profile.Store("20");
    // Defacing the text first makes a rewrite visible even if the count is unchanged. The three
    // foreign scrolls must leave the "x" alone; the real one that follows then shows 21, which
    // proves that the count was still 20.
    const DialogRun run =
        RunDialog({Step{DefaceCountMessage, 0}, Scroll(SB_LINERIGHT, 0, Sender::CountStatic),
                   Scroll(SB_THUMBTRACK, 50, Sender::CountStatic), Scroll(SB_PAGELEFT, 0, Sender::None), Observe(),
                   Scroll(SB_LINERIGHT), Observe(), Close()});
    ASSERT_EQ(run.observations.size(), 3u);
    EXPECT_EQ(run.observations[1].text, "x");
    EXPECT_EQ(run.observations[1].thumb, 20);
    EXPECT_EQ(run.observations[2].text, "21");
    EXPECT_EQ(run.observations[2].thumb, 21);
}

// ---- closing ---------------------------------------------------------------------------

struct ClosingCase {
    const char* name;
    std::vector<Step> closer;
    bool writes;
};

void PrintTo(const ClosingCase& closingCase, std::ostream* out) { *out << closingCase.name; }

class Closing : public ConfigDialogTest, public testing::WithParamInterface<ClosingCase> { };

TEST_P(Closing, EndsWithResultOneAndWritesOnlyForOkAndEscape)
{
    profile.Store("10");
    // Three steps left take the count from 10 to 7, so the profile tells a save (7) from an
    // untouched value (10).
    std::vector<Step> script{Scroll(SB_LINELEFT), Scroll(SB_LINELEFT), Scroll(SB_LINELEFT)};
    script.insert(script.end(), GetParam().closer.begin(), GetParam().closer.end());
    const DialogRun run = RunDialog(script);
    EXPECT_EQ(run.result, 1);
    // Scrolling changes StarCount at once, so it is 7 even when the close box leaves the profile
    // as it was.
    EXPECT_EQ(StarCount, 7);
    EXPECT_EQ(profile.Stored(), GetParam().writes ? "7" : "10");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Closing,
    testing::Values(ClosingCase{"OkCommand", {Command(IDOK)}, true},
                    ClosingCase{"CancelCommand", {Command(IDCANCEL)}, true},
                    ClosingCase{"EnterKey", {Key(VK_RETURN)}, true}, ClosingCase{"EscapeKey", {Key(VK_ESCAPE)}, true},
                    ClosingCase{"SpaceOnTheFocusedButton", FocusKey(VK_SPACE), true},
                    ClosingCase{"TabThenSpace",
                                [] {
                                    // Tab is pressed without a release, and a full press of Space
                                    // follows it.
                                    std::vector<Step> steps{Step{FocusKeyMessage, WM_KEYDOWN, Sender::None, VK_TAB}};
                                    for (const Step& step : FocusKey(VK_SPACE))
                                        steps.push_back(step);
                                    return steps;
                                }(),
                                true},
                    ClosingCase{"CloseBox", {Close()}, false}),
    [](const testing::TestParamInfo<ClosingCase>& info) { return std::string(info.param.name); });

TEST_F(ConfigDialogTest, OkWritesTheDecimalCountIntoTheProgramsSection)
{
    profile.Store(std::nullopt);
    // With no key stored the dialog opens at 10, so three steps left and OK save 7.
    RunDialog({Scroll(SB_LINELEFT), Scroll(SB_LINELEFT), Scroll(SB_LINELEFT), Command(IDOK)});
    // Reads the raw file and not the profile functions, which pins the section and key names as
    // they stand on disk.
    const std::string bytes = profile.FileBytes();
    EXPECT_NE(bytes.find("[Screen Saver.Ruvelin]"), std::string::npos) << bytes;
    EXPECT_NE(bytes.find("EVENT_FREQ=7"), std::string::npos) << bytes;
}

TEST_F(ConfigDialogTest, CloseBoxLeavesAMissingKeyMissing)
{
    profile.Store(std::nullopt);
    RunDialog({Scroll(SB_LINERIGHT), Close()});
    EXPECT_EQ(profile.Stored(), std::nullopt);
}

TEST_F(ConfigDialogTest, OtherCommandsKeepTheDialogOpen)
{
    profile.Store("10");
    // The observation comes after the two foreign commands, so it is recorded only if neither of
    // them closed the dialog. IDOK then ends the run and saves the unchanged 10.
    const DialogRun run = RunDialog({Command(CountId), Command(0x7FFF), Observe(), Command(IDOK)});
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(run.observations.size(), 2u);
    EXPECT_EQ(profile.Stored(), "10");
}

TEST_F(ConfigDialogTest, ASecondDialogShowsTheSavedCount)
{
    profile.Store(std::nullopt);
    RunDialog({Scroll(SB_THUMBTRACK, 42), Scroll(SB_THUMBPOSITION, 42), Scroll(SB_ENDSCROLL), Command(IDOK)});
    // Overwrites the count in memory, so the 42 shown by the second dialog can only come from the
    // profile.
    StarCount = 0;
    const DialogRun second = RunDialog({Close()});
    ASSERT_FALSE(second.observations.empty());
    EXPECT_EQ(second.observations[0].text, "42");
    EXPECT_EQ(second.observations[0].thumb, 42);
}

// ---- the pieces on their own -----------------------------------------------------------

TEST_F(ConfigDialogTest, WriteStarCountWritesSignedDecimalText)
{
    // The writer does no range check: 0, -5 and the largest 32-bit value are stored as they are,
    // although the dialog itself stays within 1 to 64.
    for (const auto& [count, text] : std::vector<std::pair<std::int32_t, std::string>>{
             {7, "7"}, {64, "64"}, {0, "0"}, {-5, "-5"}, {2147483647, "2147483647"}}) {
        StarCount = count;
        WriteStarCount();
        EXPECT_EQ(profile.Stored(), text) << count;
    }
}

#ifndef _WIN32
// Places where the count cannot be stored: WriteStarCount calls the sink, and
// the layer says which file and why, for the Linux entry's line; a save that
// works calls nothing.
struct NotStoredCase {
    const char* name;
    // Sets the environment and the files up in the scratch folder; returns the file named.
    std::string (*prepare)(const std::string& scratch);
    const char* reason; // null: the count is stored
};

void PrintTo(const NotStoredCase& c, std::ostream* out) { *out << c.name; }

const NotStoredCase NotStoredCases[] = {
    {"Stored",
     [](const std::string& scratch) {
         setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
         return scratch + "/ruvelin/CONTROL.INI";
     },
     nullptr},
    {"ConfigHomeIsAFile",
     [](const std::string& scratch) {
         // A regular file stands where a folder is needed, so making the ruvelin folder below it
         // fails with "Not a directory".
         testsupport::WriteBytes(scratch + "/file", "");
         setenv("XDG_CONFIG_HOME", (scratch + "/file").c_str(), 1);
         return scratch + "/file/ruvelin/CONTROL.INI";
     },
     "its folder cannot be made: Not a directory"},
    {"NoHome",
     [](const std::string&) {
         // With both variables gone there is no folder to build a path from, and the problem names
         // the bare file name.
         unsetenv("XDG_CONFIG_HOME");
         unsetenv("HOME");
         return std::string("CONTROL.INI");
     },
     "no folder for it: neither XDG_CONFIG_HOME nor HOME is an absolute path"},
    {"ProfileIsAFifo",
     [](const std::string& scratch) {
         setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
         std::filesystem::create_directory(scratch + "/ruvelin");
         ::mkfifo((scratch + "/ruvelin/CONTROL.INI").c_str(), 0600);
         return scratch + "/ruvelin/CONTROL.INI";
     },
     "a named pipe, not a regular file"},
    {"ReadOnlyFolder",
     [](const std::string& scratch) {
         // The folder is made first and then set to mode 0500, which lets its owner list and enter
         // it but not create a file in it.
         setenv("XDG_CONFIG_HOME", scratch.c_str(), 1);
         std::filesystem::create_directory(scratch + "/ruvelin");
         ::chmod((scratch + "/ruvelin").c_str(), 0500);
         return scratch + "/ruvelin/CONTROL.INI";
     },
     "cannot be written: Permission denied"},
};

int notStoredCalls = 0;

class NotStored : public testing::TestWithParam<NotStoredCase> {
protected:
    void SetUp() override
    {
        // Copied into a string because the pointer from getenv may not survive later changes to
        // the environment. home_ stays empty if HOME was not set.
        if (const char* home = std::getenv("HOME"))
            home_ = home;
        notStoredCalls = 0;
        StarCountNotStoredSink = [] { ++notStoredCalls; };
    }
    void TearDown() override
    {
        // Removes the sink so that later tests do not reach this counter. The mode reset at the
        // end undoes the read-only case before scratch_ is destroyed; where no such folder exists,
        // chmod just fails and its result is ignored.
        StarCountNotStoredSink = nullptr;
        if (home_)
            setenv("HOME", home_->c_str(), 1);
        ::chmod((scratch_.File("ruvelin")).c_str(), 0700);
    }
    ScratchProfile profile_; // puts XDG_CONFIG_HOME back afterwards
    testsupport::TemporaryDirectory scratch_;
    std::optional<std::string> home_;
};

TEST_P(NotStored, SaysWhichFileAndWhy)
{
    const NotStoredCase& c = GetParam();
    // Permissions do not hold the superuser back.
    if (c.name == std::string("ReadOnlyFolder") && ::geteuid() == 0)
        GTEST_SKIP() << "a read-only folder is writable as root; the end-to-end run covers it as another user";
    // Must run before WriteStarCount, since it sets the environment and the files that decide
    // where the count goes.
    const std::string file = c.prepare(scratch_.Path().string());
    // 9 differs from the fallback of 10 in the read below, so a missing key cannot pass for a
    // stored count.
    StarCount = 9;
    WriteStarCount();
    if (!c.reason) {
        EXPECT_EQ(notStoredCalls, 0);
        EXPECT_EQ(GetPrivateProfileIntA("Screen Saver.Ruvelin", "EVENT_FREQ", 10, file.c_str()), 9u);
        return;
    }
    // Exactly one call per failed save, not one for each step that failed on the way.
    EXPECT_EQ(notStoredCalls, 1);
    EXPECT_EQ(platform::LastProfileProblem().path, file);
    EXPECT_EQ(platform::LastProfileProblem().reason, c.reason);
}

INSTANTIATE_TEST_SUITE_P(Places, NotStored, testing::ValuesIn(NotStoredCases),
                         [](const testing::TestParamInfo<NotStoredCase>& info) {
                             return std::string(info.param.name);
                         });
#endif

TEST(RegisterDialogClassesTest, RegistersNothingAndAllowsTheDialog)
{
    EXPECT_NE(RegisterDialogClasses(SaverInstance), FALSE);
}

TEST(ConfigDialogProcTest, UnhandledMessagesReturnFalse)
{
    // The dialog handle is null, so these messages have to be turned down without any use of the
    // window. FALSE leaves them to the dialog manager's default handling.
    for (UINT message : {WM_PAINT, WM_TIMER, WM_MOUSEMOVE, WM_USER + 5})
        EXPECT_EQ(ConfigDialogProc(nullptr, message, 0, 0), FALSE) << message;
}

} // namespace
