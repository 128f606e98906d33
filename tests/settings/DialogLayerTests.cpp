// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The dialog manager of our Win32 layer as the user meets it: mouse and keys
// on dialog 2003, its layout in dialog units and its classic look. Windows
// needs real input for these; the end-to-end tests cover it there.
#include "support/ScratchProfile.h"

#include "platform/host/Host.h"
#include "platform/kernel/Resources.h"
#include "platform/user/WindowInternal.h"
#include "platform/user/dialog/DialogFont.h"
#include "platform/user/dialog/DialogTemplate.h"
#include "platform/win32.h"
#include "saver/StarCount.h"
#include "scrnsave/ScreenSaver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::ScratchProfile;

// The three ids must differ, because the dialog procedures tell timers apart by wParam alone. An
// id they do not know goes on to ConfigDialogProc.
constexpr UINT_PTR ReleaseTimer = 55;
constexpr UINT_PTR LookTimer = 56;
constexpr UINT_PTR GuardTimer = 57;

// The two halves of a WM_HSCROLL wParam: the low word is the SB_ code, the high word the thumb
// position. The position has a meaning for the thumb codes; the arrow and trough tests compare
// codes alone.
struct Scroll {
    WORD code;
    WORD position;
};

// One run of dialog 2003 with ConfigDialogProc behind a recording procedure.
struct LayerRun {
    std::function<void(HWND)> start; // on WM_INITDIALOG, after ConfigDialogProc
    std::function<void(HWND)> look;  // once everything is painted
    // Runs after the message has been recorded and ConfigDialogProc has handled it, so the newest
    // entry of scrolls is the one passed in.
    std::function<void(HWND, const Scroll&)> onScroll;
    std::vector<Scroll> scrolls;
    // The value the dialog was ended with; -1 is also what the guard timer gives, so a run that
    // hung differs from a normal close with 1.
    INT_PTR result = 0;
};

// A dialog procedure is a plain function without captures, so it finds its run through this
// pointer. It must be set before DialogBoxParamA and stay set until that returns, and one run at a
// time can use it.
LayerRun* current = nullptr;

// Stands in front of ConfigDialogProc: it adds the timers and the recording, and passes everything
// else through unchanged, so the real procedure still does the work.
INT_PTR CALLBACK LayerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        const INT_PTR result = ConfigDialogProc(dialog, message, wParam, lParam);
        // Ends the dialog after ten seconds if no test input closes it. The modal loop would
        // otherwise keep the whole test process waiting.
        SetTimer(dialog, GuardTimer, 10000, nullptr);
        // The look callback waits for a timer because nothing has been painted yet during
        // WM_INITDIALOG.
        if (current->look)
            SetTimer(dialog, LookTimer, 20, nullptr);
        if (current->start)
            current->start(dialog);
        // The answer of ConfigDialogProc is kept, since the return value of WM_INITDIALOG tells
        // the dialog manager whether to set the default focus. The keyboard tests depend on where
        // the focus starts.
        return result;
    }
    case WM_HSCROLL: {
        const Scroll scroll{LOWORD(wParam), HIWORD(wParam)};
        // Recorded before anything else runs, so onScroll can recognise the first message by a
        // size of 1.
        current->scrolls.push_back(scroll);
        ConfigDialogProc(dialog, message, wParam, lParam);
        if (current->onScroll)
            current->onScroll(dialog, scroll);
        return FALSE;
    }
    case WM_TIMER:
        if (wParam == GuardTimer) {
            EndDialog(dialog, -1);
            return TRUE;
        }
        if (wParam == LookTimer) {
            // A window timer repeats until it is killed, so without this the look callback could
            // run again before the dialog closes.
            KillTimer(dialog, LookTimer);
            current->look(dialog);
            return TRUE;
        }
        break;
    default:
        break;
    }
    return ConfigDialogProc(dialog, message, wParam, lParam);
}

// DialogBoxParamA is modal and returns once the dialog has ended. The callbacks of a run may
// therefore capture the test's locals by reference, and the results are complete when this
// returns.
void RunLayer(LayerRun& run)
{
    current = &run;
    run.result = DialogBoxParamA(SaverInstance, MAKEINTRESOURCEA(ConfigDialogId), nullptr, LayerProc, 0);
    current = nullptr;
}

// A control's rectangle in the dialog's client coordinates.
RECT ControlRect(HWND dialog, int id)
{
    // Both rectangles are in screen coordinates, so subtracting the dialog's corner makes them
    // relative to it. That equals client coordinates as long as the client area starts at the
    // window's own corner.
    RECT dialogRect{}, controlRect{};
    GetWindowRect(dialog, &dialogRect);
    GetWindowRect(GetDlgItem(dialog, id), &controlRect);
    return RECT{controlRect.left - dialogRect.left, controlRect.top - dialogRect.top,
                controlRect.right - dialogRect.left, controlRect.bottom - dialogRect.top};
}

// Mouse input goes to the dialog in its own coordinates, not to the control under the pointer. It
// is posted rather than sent, so calls made during WM_INITDIALOG wait in the queue and are handled
// in the order they were made, once the message loop runs.
void Post(HWND dialog, UINT message, int x, int y)
{
    // The wParam carries the buttons held after the event: the left one during a press or a move,
    // none after the release.
    PostMessageA(dialog, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
}

// Presses and releases the left button at a point of the scroll bar (its own coordinates).
void ClickScrollBar(HWND dialog, int x, int y)
{
    const RECT bar = ControlRect(dialog, 104);
    Post(dialog, WM_LBUTTONDOWN, bar.left + x, bar.top + y);
    Post(dialog, WM_LBUTTONUP, bar.left + x, bar.top + y);
}

int BarWidth(HWND dialog)
{
    const RECT bar = ControlRect(dialog, 104);
    return bar.right - bar.left;
}

int BarHeight(HWND dialog)
{
    const RECT bar = ControlRect(dialog, 104);
    return bar.bottom - bar.top;
}

// Drops the positions, so that a test can compare the order of the codes with a plain list.
std::vector<WORD> Codes(const std::vector<Scroll>& scrolls)
{
    std::vector<WORD> codes;
    for (const Scroll& scroll : scrolls)
        codes.push_back(scroll.code);
    return codes;
}

// Stores a count of 10 before each test. The expected counts, such as 9 or 11 after one step, and
// the thumb positions computed below all start from it.
class DialogLayerTest : public testing::Test {
protected:
    void SetUp() override { profile.Store("10"); }
    ScratchProfile profile;
};

// The point is a function of the dialog because the bar's width follows from the dialog font and
// is not known until the window exists.
struct ClickCase {
    const char* name;
    std::function<int(HWND)> x; // where on the scroll bar, from its width
    WORD code;
    int count;
};

class ScrollBarClicks : public DialogLayerTest, public testing::WithParamInterface<ClickCase> { };

TEST_P(ScrollBarClicks, SendTheirCodeThenEndScroll)
{
    LayerRun run;
    run.start = [](HWND dialog) {
        // Half the height keeps the click away from the upper and lower edges of the bar whatever
        // its size.
        ClickScrollBar(dialog, GetParam().x(dialog), BarHeight(dialog) / 2);
        // Queued behind the press and the release, so the dialog closes after both have been
        // handled.
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    };
    RunLayer(run);
    // The comparison is exact: a click gives one step and one SB_ENDSCROLL, so a repeat or a
    // missing end fails here.
    EXPECT_EQ(Codes(run.scrolls), (std::vector<WORD>{GetParam().code, SB_ENDSCROLL}));
    EXPECT_EQ(StarCount, GetParam().count);
}

// The arrows are 16 pixels wide, so 3 pixels from either end hits an arrow, while 18 from the left
// and 19 from the right fall just inside the trough. In a bar 130 pixels wide the thumb of count
// 10 covers pixels 28 to 43, clear of both trough points. A page moves the count by one, just as a
// line does.
INSTANTIATE_TEST_SUITE_P(
    Parts, ScrollBarClicks,
    testing::Values(ClickCase{"LeftArrow", [](HWND) { return 3; }, SB_LINELEFT, 9},
                    ClickCase{"RightArrow", [](HWND dialog) { return BarWidth(dialog) - 3; }, SB_LINERIGHT, 11},
                    ClickCase{"LeftTrough", [](HWND) { return 18; }, SB_PAGELEFT, 9},
                    ClickCase{"RightTrough", [](HWND dialog) { return BarWidth(dialog) - 19; }, SB_PAGERIGHT, 11}),
    [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

TEST_F(DialogLayerTest, AHeldArrowRepeatsUntilReleased)
{
    LayerRun run;
    // Only the press is posted here; the release has to come later, or there would be no time for
    // repeats.
    run.start = [](HWND dialog) {
        const RECT bar = ControlRect(dialog, 104);
        Post(dialog, WM_LBUTTONDOWN, bar.right - 3, bar.top + 2);
    };
    run.onScroll = [](HWND dialog, const Scroll& scroll) {
        // The first step starts the clock, so the button stays down for 600 milliseconds after it.
        // Later steps find more than one entry and do not restart the timer.
        if (scroll.code == SB_LINERIGHT && current->scrolls.size() == 1)
            SetTimer(dialog, ReleaseTimer, 600, nullptr);
        if (scroll.code == SB_ENDSCROLL)
            PostMessageA(dialog, WM_CLOSE, 0, 0);
    };
    // The release comes from a timer of the test's own.
    struct Releaser {
        // Takes the release timer for itself and leaves every other message to LayerProc, which
        // would hand that timer to ConfigDialogProc.
        static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
        {
            if (message == WM_TIMER && wParam == ReleaseTimer) {
                KillTimer(dialog, ReleaseTimer);
                const RECT bar = ControlRect(dialog, 104);
                // The release is at the same point as the press, still on the arrow.
                Post(dialog, WM_LBUTTONUP, bar.right - 3, bar.top + 2);
                return TRUE;
            }
            return LayerProc(dialog, message, wParam, lParam);
        }
    };
    // Does by hand what RunLayer does, because RunLayer passes LayerProc and this test needs its
    // own procedure in front.
    current = &run;
    run.result = DialogBoxParamA(SaverInstance, MAKEINTRESOURCEA(ConfigDialogId), nullptr, Releaser::Proc, 0);
    current = nullptr;
    const std::vector<WORD> codes = Codes(run.scrolls);
    // The first step, at least one repeat and the final SB_ENDSCROLL.
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(codes.back(), SB_ENDSCROLL);
    for (std::size_t i = 0; i + 1 < codes.size(); ++i)
        EXPECT_EQ(codes[i], SB_LINERIGHT) << i;
    // Every code but the last is one step to the right: five codes mean four steps and a count of
    // 14.
    EXPECT_EQ(StarCount, 10 + static_cast<int>(codes.size()) - 1);
}

TEST_F(DialogLayerTest, DraggingTheThumbTracksAndReleasingKeepsTheCount)
{
    LayerRun run;
    run.start = [](HWND dialog) {
        const RECT bar = ControlRect(dialog, 104);
        const int y = bar.top + 2;
        // The thumb of count 10 lies a little right of the left arrow.
        const int thumbCentre = bar.left + 16 + (9 * (BarWidth(dialog) - 48) + 31) / 63 + 8;
        // Pressing on the thumb, not beside it, is what starts a drag; a press in the trough would
        // page instead.
        Post(dialog, WM_LBUTTONDOWN, thumbCentre, y);
        Post(dialog, WM_MOUSEMOVE, thumbCentre + 20, y);
        // This point is 40 pixels beyond the bar. The drag must go on outside it and stop at the
        // highest count, 64.
        Post(dialog, WM_MOUSEMOVE, bar.right + 40, y);
        Post(dialog, WM_LBUTTONUP, bar.right + 40, y);
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    };
    RunLayer(run);
    const std::vector<WORD> codes = Codes(run.scrolls);
    ASSERT_EQ(codes, (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}));
    // Twenty pixels move the thumb part of the way, so the position has to lie strictly between
    // the start and the end.
    EXPECT_GT(run.scrolls[0].position, 10);
    EXPECT_LT(run.scrolls[0].position, 64);
    EXPECT_EQ(run.scrolls[1].position, 64);
    EXPECT_EQ(run.scrolls[2].position, 64);
    EXPECT_EQ(StarCount, 64);
}

// A drag of the thumb of count 10 by `move` pixels, grabbed `grab` pixels
// right of its left edge: the thumb stays under the pointer, so the count
// moves by the share of the trough's free travel that the pointer covers.
struct DragCase {
    const char* name;
    int grab;
    int move;
};

// GoogleTest finds this by name and prints the case with it, instead of dumping the bytes of the
// struct.
void PrintTo(const DragCase& c, std::ostream* out) { *out << c.name; }

class ThumbDrags : public DialogLayerTest, public testing::WithParamInterface<DragCase> { };

TEST_P(ThumbDrags, TheCountFollowsThePointerFromWhereTheThumbWasGrabbed)
{
    LayerRun run;
    // Static, so that the lambda can set it without a capture. The width is known while the dialog
    // is open, but the expected count is worked out after it has closed.
    static int travel = 0;
    run.start = [](HWND dialog) {
        const RECT bar = ControlRect(dialog, 104);
        const int y = bar.top + 2;
        travel = BarWidth(dialog) - 48; // two arrows and the thumb, 16 pixels each
        // Counts 1 to 64 give 63 steps over the free travel, and adding 31 rounds to the nearest
        // pixel. A bar 130 pixels wide has a travel of 82, so count 10 lies (9 * 82 + 31) / 63 =
        // 12 pixels past the left arrow.
        const int thumbLeft = bar.left + 16 + (9 * travel + 31) / 63;
        const int x = thumbLeft + GetParam().grab;
        Post(dialog, WM_LBUTTONDOWN, x, y);
        Post(dialog, WM_MOUSEMOVE, x + GetParam().move, y);
        Post(dialog, WM_LBUTTONUP, x + GetParam().move, y);
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    };
    RunLayer(run);
    ASSERT_GT(travel, 0);
    // With a travel of 82, a move of 40 pixels is 30.7 steps, rounded to 31, which gives 41; a
    // move of -5 is -3.8 steps, rounded to -4, which gives 6.
    const int expected = std::clamp(10 + static_cast<int>(std::lround(GetParam().move * 63.0 / travel)), 1, 64);
    // The thumb starts on a whole pixel, so its rounding can shift the result by one count.
    // Without a move there is no such excuse, and the check below is exact.
    EXPECT_NEAR(StarCount, expected, 1) << "travel " << travel;
    if (GetParam().move == 0) {
        EXPECT_EQ(StarCount, 10);
    }
    ASSERT_GE(run.scrolls.size(), 2u);
    // Looked up from the end, since how many SB_THUMBTRACK codes come first is left open. The last
    // code is the end of the scroll, and the one before it carries the final position.
    EXPECT_EQ(run.scrolls[run.scrolls.size() - 2].code, SB_THUMBPOSITION);
    EXPECT_EQ(run.scrolls[run.scrolls.size() - 2].position, StarCount);
}

// The thumb is 16 pixels wide, so the grabs at 1, 8 and 14 all lie on it. The cases that stay
// still show that grabbing it off centre does not make it jump.
INSTANTIATE_TEST_SUITE_P(Moves, ThumbDrags,
                         testing::Values(DragCase{"StillAtItsCentre", 8, 0}, DragCase{"StillAtItsLeftEdge", 1, 0},
                                         DragCase{"StillAtItsRightEdge", 14, 0}, DragCase{"OnePixelRight", 8, 1},
                                         DragCase{"OnePixelLeft", 8, -1}, DragCase{"FortyPixelsRight", 8, 40},
                                         DragCase{"FortyPixelsRightFromItsLeftEdge", 1, 40},
                                         DragCase{"FivePixelsLeft", 8, -5}),
                         [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

struct ButtonCase {
    const char* name;
    std::function<void(HWND)> input;
    bool pressed;
};

class OkButton : public DialogLayerTest, public testing::WithParamInterface<ButtonCase> { };

TEST_P(OkButton, ClickOrSpaceSendsOkAndOnlyThen)
{
    LayerRun run;
    run.start = [](HWND dialog) {
        // Changes the count to 11 first, so that the stored value shows whether OK was pressed:
        // "11" if it was written, "10" if not.
        PostMessageA(dialog, WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(GetDlgItem(dialog, 104)));
        GetParam().input(dialog);
        // Closes without writing when the input did not press OK.
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    };
    RunLayer(run);
    // The result is 1 whether the dialog ends by OK or by closing, so the stored text has to tell
    // the two apart.
    EXPECT_EQ(run.result, 1);
    EXPECT_EQ(profile.Stored(), GetParam().pressed ? "11" : "10");
}

INSTANTIATE_TEST_SUITE_P(Inputs, OkButton,
                         testing::Values(ButtonCase{"Click",
                                                    [](HWND dialog) {
                                                        const RECT ok = ControlRect(dialog, IDOK);
                                                        Post(dialog, WM_LBUTTONDOWN, ok.left + 5, ok.top + 5);
                                                        // One pixel away from the press but still on the
                                                        // button, which counts as a click.
                                                        Post(dialog, WM_LBUTTONUP, ok.left + 6, ok.top + 6);
                                                    },
                                                    true},
                                         ButtonCase{"ReleasedOutside",
                                                    [](HWND dialog) {
                                                        const RECT ok = ControlRect(dialog, IDOK);
                                                        Post(dialog, WM_LBUTTONDOWN, ok.left + 5, ok.top + 5);
                                                        Post(dialog, WM_MOUSEMOVE, ok.right + 10, ok.top + 5);
                                                        // The button was pressed inside but let go 10 pixels
                                                        // to its right, which must cancel the click.
                                                        Post(dialog, WM_LBUTTONUP, ok.right + 10, ok.top + 5);
                                                    },
                                                    false},
                                         ButtonCase{"Space",
                                                    [](HWND dialog) {
                                                        // No click or Tab comes first, so this works only if
                                                        // OK has the focus when the dialog opens.
                                                        PostMessageA(dialog, WM_KEYDOWN, VK_SPACE, 0);
                                                        PostMessageA(dialog, WM_KEYUP, VK_SPACE, 0);
                                                    },
                                                    true},
                                         ButtonCase{"TabThenSpace",
                                                    [](HWND dialog) {
                                                        // Space must still press OK after Tab has moved
                                                        // through the controls.
                                                        PostMessageA(dialog, WM_KEYDOWN, VK_TAB, 0);
                                                        PostMessageA(dialog, WM_KEYDOWN, VK_SPACE, 0);
                                                        PostMessageA(dialog, WM_KEYUP, VK_SPACE, 0);
                                                    },
                                                    true}),
                         [](const testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(DialogLayerTest, TheCloseBoxClosesWithoutWriting)
{
    LayerRun run;
    run.start = [](HWND dialog) {
        PostMessageA(dialog, WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(GetDlgItem(dialog, 104)));
        // The window manager's close box, as the host reports it.
        platform::HostEventSink().CloseRequested(platform::HostWindowOf(dialog));
    };
    RunLayer(run);
    EXPECT_EQ(run.result, 1);
    // The scroll step changed the count in memory at once, but closing leaves the stored "10"
    // alone.
    EXPECT_EQ(StarCount, 11);
    EXPECT_EQ(profile.Stored(), "10");
}

// ---- layout and look ---------------------------------------------------------------

int Units(int value, int base, int divisor) { return (value * base + divisor / 2) / divisor; }

TEST_F(DialogLayerTest, ControlsSitWhereTheirDialogUnitsSay)
{
    // The base units come from the dialog's own font, so face, size and resolution here have to
    // match what dialog 2003 is created with.
    platform::DialogFont* font = platform::DialogFont::Find("ＭＳ Ｐゴシック", 9, platform::DisplayDpi());
    ASSERT_NE(font, nullptr);
    const int baseX = font->BaseX();
    const int baseY = font->BaseY();
    // Fixed numbers hold for this font file at 96 dpi. With another font the checks below still
    // apply, as they use whatever base units it has.
    if (font->File().find("ipagp.ttf") != std::string::npos && platform::DisplayDpi() == 96) {
        // What Windows (Wine) computes for the same stand-in face.
        EXPECT_EQ(baseX, 7);
        EXPECT_EQ(baseY, 13);
    }
    // A control's place as the dialog template gives it, in dialog units: quarters of baseX across
    // and eighths of baseY down.
    struct Placed {
        int id;
        int x, y, width, height;
    };
    LayerRun run;
    RECT client{};
    std::vector<std::pair<Placed, RECT>> placed;
    run.start = [&](HWND dialog) {
        GetClientRect(dialog, &client);
        for (const Placed& control :
             {Placed{104, 12, 44, 74, 8}, Placed{105, 90, 44, 13, 8}, Placed{IDOK, 38, 81, 32, 17}})
            placed.emplace_back(control, ControlRect(dialog, control.id));
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    };
    RunLayer(run);
    // With base units of 7 and 13 the client area is (107 * 7 + 2) / 4 = 187 pixels wide and (99 *
    // 13 + 4) / 8 = 161 high.
    EXPECT_EQ(client.right, Units(107, baseX, 4));
    EXPECT_EQ(client.bottom, Units(99, baseY, 8));
    for (const auto& [control, rect] : placed) {
        SCOPED_TRACE(control.id);
        EXPECT_EQ(rect.left, Units(control.x, baseX, 4));
        EXPECT_EQ(rect.top, Units(control.y, baseY, 8));
        // Sizes are converted on their own, not as the difference of two converted edges, which
        // can round differently. Control 105 at base 7 starts at 158 and is 23 wide, so it ends at
        // 181, while its right edge of 103 units would convert to 180.
        EXPECT_EQ(rect.right - rect.left, Units(control.width, baseX, 4));
        EXPECT_EQ(rect.bottom - rect.top, Units(control.height, baseY, 8));
    }
}

// A copy of a window's picture, row by row from the top, with red, green and blue in the low 24
// bits of each pixel.
struct Pixels {
    std::vector<std::uint32_t> data;
    int width = 0;
    int height = 0;
    // There is no range check, so x and y must lie inside the picture; the rectangles given to the
    // counting methods must too.
    std::uint32_t At(int x, int y) const { return data[static_cast<std::size_t>(y) * width + x]; }
    // Pixels of at most `level` in each channel: text, drawn smooth, is dark rather than black.
    int Dark(const RECT& rect, std::uint32_t level) const
    {
        int count = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x) {
                const std::uint32_t pixel = At(x, y);
                // Each channel is compared separately, so a strong single colour such as pure blue
                // does not count as dark. The comparison adds 1 or 0.
                count += ((pixel >> 16) & 0xFF) <= level && ((pixel >> 8) & 0xFF) <= level && (pixel & 0xFF) <= level;
            }
        return count;
    }
    // Compares the whole 32-bit value, so the top byte has to match as well, and smoothed edge
    // pixels are not counted.
    int Count(const RECT& rect, std::uint32_t colour) const
    {
        int count = 0;
        for (LONG y = rect.top; y < rect.bottom; ++y)
            for (LONG x = rect.left; x < rect.right; ++x)
                count += At(x, y) == colour;
        return count;
    }
};

TEST_F(DialogLayerTest, LooksLikeAClassicDialog)
{
    LayerRun run;
    Pixels pixels;
    RECT bar{}, count{}, ok{}, icon{};
    run.look = [&](HWND dialog) {
        // Pixels and rectangles are copied out while the dialog is open, because its windows are
        // gone by the time the checks run.
        platform::ReadWindowPixels(dialog, pixels.data, pixels.width, pixels.height);
        bar = ControlRect(dialog, 104);
        count = ControlRect(dialog, 105);
        ok = ControlRect(dialog, IDOK);
        // The icon is found as the first child of the dialog rather than by an id, so this depends
        // on the order of the controls in the template.
        HWND iconControl = platform::ChildrenOf(dialog).front();
        RECT dialogRect{}, iconRect{};
        GetWindowRect(dialog, &dialogRect);
        GetWindowRect(iconControl, &iconRect);
        icon = RECT{iconRect.left - dialogRect.left, iconRect.top - dialogRect.top, iconRect.right - dialogRect.left,
                    iconRect.bottom - dialogRect.top};
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    };
    RunLayer(run);
    ASSERT_GT(pixels.width, 0);
    EXPECT_EQ(pixels.At(2, 2), 0xC0C0C0u); // the face
    // The count "10" in black on the face.
    EXPECT_GT(pixels.Dark(count, 0x60), 10);
    // The left arrow: a raised button with a black glyph.
    EXPECT_EQ(pixels.At(bar.left, bar.top), 0xDFDFDFu);
    EXPECT_EQ(pixels.At(bar.left + 1, bar.top + 1), 0xFFFFFFu);
    // Column 15 is the last of the 16-pixel arrow button, where its dark outer edge runs.
    EXPECT_EQ(pixels.At(bar.left + 15, bar.bottom - 1), 0x000000u);
    // The rectangle leaves out the two-pixel bevel on each side, so the black edge is not mistaken
    // for the glyph.
    EXPECT_GT(pixels.Count(RECT{bar.left + 2, bar.top + 2, bar.left + 14, bar.bottom - 2}, 0x000000), 3);
    // The trough's checkerboard of white and face.
    EXPECT_NE(pixels.At(bar.right - 18, bar.top + 3), pixels.At(bar.right - 17, bar.top + 3));
    // The focused OK button: black frame, white bevel inside, dotted focus rectangle.
    EXPECT_EQ(pixels.At(ok.left, ok.top), 0x000000u);
    EXPECT_EQ(pixels.At(ok.left + 1, ok.top + 1), 0xFFFFFFu);
    // A single row of pixels, four inside the frame, where the top of the focus rectangle runs. It
    // is dotted, so the check asks for some black pixels rather than a full line.
    EXPECT_GT(pixels.Count(RECT{ok.left + 4, ok.top + 4, ok.right - 4, ok.top + 5}, 0x000000), 5);
    // The icon takes 32 x 32 pixels and shows the yellow star.
    EXPECT_EQ(icon.right - icon.left, 32);
    EXPECT_EQ(icon.bottom - icon.top, 32);
    EXPECT_GT(pixels.Count(icon, 0xFFFF00), 20);
}

// A repaint of a corner of the dialog leaves the controls elsewhere as they were.
TEST_F(DialogLayerTest, APartialRepaintKeepsTheControlsOutsideIt)
{
    LayerRun run;
    Pixels before, after;
    run.look = [&](HWND dialog) {
        platform::ReadWindowPixels(dialog, before.data, before.width, before.height);
        // Far smaller than the dialog and away from its controls, so they lie outside the area to
        // repaint.
        const RECT corner{0, 0, 4, 4};
        InvalidateRect(dialog, &corner, TRUE);
        // Paints at once instead of waiting for the message loop, so the second reading shows the
        // picture after the repaint.
        UpdateWindow(dialog);
        platform::ReadWindowPixels(dialog, after.data, after.width, after.height);
        PostMessageA(dialog, WM_CLOSE, 0, 0);
    };
    RunLayer(run);
    // Two empty pictures would compare equal, so there must be something to compare.
    ASSERT_GT(before.width, 0);
    // Compared as a bool, so a failure does not print the pixels of both pictures.
    EXPECT_TRUE(before.data == after.data);
}

// ---- the template reader -------------------------------------------------------------

TEST(DialogTemplateReaderTest, ReadsDialog2003AndRejectsEveryTruncation)
{
    const platform::ResourceBytes bytes = platform::FindResourceBytes(RT_DIALOG, MAKEINTRESOURCEA(ConfigDialogId));
    ASSERT_NE(bytes.data, nullptr);
    platform::DialogTemplate parsed;
    ASSERT_TRUE(platform::ParseDialogTemplate(bytes.data, bytes.size, parsed));
    EXPECT_EQ(parsed.items.size(), 10u);
    EXPECT_EQ(parsed.faceName, u"ＭＳ Ｐゴシック");
    EXPECT_EQ(parsed.items[9].text.text, u"OK");
    // The last record may lack its padding, so only the shorter prefixes must fail.
    for (std::size_t size = 0; size + 2 <= bytes.size - 2; ++size) {
        // A copy of exactly this many bytes, so the buffer really ends where the size says. The
        // loop stops four bytes short of the full size: of 100 bytes, the prefixes of 0 to 96 are
        // tried.
        std::vector<unsigned char> prefix(bytes.data, bytes.data + size);
        EXPECT_FALSE(platform::ParseDialogTemplate(prefix.data(), prefix.size(), parsed)) << size;
    }
}

// Dialog 2004 (creation_data.rc): control 202 has a size word of 4 and four
// bytes of creation data, and control 203 follows them.
struct CreationDataCase {
    WORD sizeWord;
    std::vector<unsigned char> creationData; // empty: the template is refused
};

TEST(DialogTemplateReaderTest, CreationDataIsTheSizeWordAndTheBytesItCounts)
{
    const platform::ResourceBytes bytes = platform::FindResourceBytes(RT_DIALOG, MAKEINTRESOURCEA(2004));
    ASSERT_NE(bytes.data, nullptr);
    // The offset of control 202's size word within the template's bytes. It depends on everything
    // before it in the resource, so the check below stops the test if the low byte there is no
    // longer 4.
    constexpr std::size_t sizeWordAt = 122;
    ASSERT_EQ(bytes.data[sizeWordAt], 4);
    // The expected data begins with the size word itself, low byte first, and the count leaves
    // those two bytes out: a count of 3 gives five bytes. The two large counts reach past the end
    // of the template.
    const CreationDataCase cases[] = {
        {4, {4, 0, 0x11, 0x22, 0x33, 0x44}},
        // An odd count: the next record still starts after the whole words.
        {3, {3, 0, 0x11, 0x22, 0x33}},
        {0x7FFF, {}},
        {0xFFFF, {}},
    };
    for (const CreationDataCase& c : cases) {
        SCOPED_TRACE(c.sizeWord);
        // Each case changes its own copy, so the resource stays as it is and no case sees
        // another's size word.
        std::vector<unsigned char> changed(bytes.data, bytes.data + bytes.size);
        // The word is written low byte first: 0x7FFF becomes 0xFF, 0x7F.
        changed[sizeWordAt] = static_cast<unsigned char>(c.sizeWord);
        changed[sizeWordAt + 1] = static_cast<unsigned char>(c.sizeWord >> 8);
        platform::DialogTemplate parsed;
        const bool read = platform::ParseDialogTemplate(changed.data(), changed.size(), parsed);
        EXPECT_EQ(read, !c.creationData.empty());
        if (!read)
            continue;
        ASSERT_EQ(parsed.items.size(), 3u);
        EXPECT_TRUE(parsed.items[0].creationData.empty());
        EXPECT_EQ(parsed.items[1].className.text, u"RuvelinProbe");
        EXPECT_EQ(parsed.items[1].creationData, c.creationData);
        // The control after the data shows whether reading went on at the right place. With the
        // count of 3, the byte 0x44 is left over and has to be skipped; a reader one byte off
        // would get these fields wrong.
        const platform::DialogItemTemplate& after = parsed.items[2];
        EXPECT_EQ(after.id, 203);
        EXPECT_EQ(after.text.text, u"A");
        EXPECT_EQ(after.x, 10);
        EXPECT_EQ(after.y, 40);
        EXPECT_EQ(after.width, 50);
        EXPECT_EQ(after.height, 10);
        EXPECT_TRUE(after.creationData.empty());
    }
}

TEST(DialogTemplateReaderTest, RejectsExtendedTemplates)
{
    // The words 1 and 0xFFFF at the start mark an extended template; the remaining bytes are zero.
    // At 32 bytes the buffer is longer than a plain template's header, so it is not refused merely
    // for being short.
    const unsigned char extended[32] = {1, 0, 0xFF, 0xFF};
    platform::DialogTemplate parsed;
    EXPECT_FALSE(platform::ParseDialogTemplate(extended, sizeof extended, parsed));
    // A null pointer has to be refused even when the size claims that there are bytes to read.
    EXPECT_FALSE(platform::ParseDialogTemplate(nullptr, 100, parsed));
}

} // namespace
