// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The order of the messages that showing, focusing, enabling, destroying,
// moving and painting windows send: one table of sequences. Only the messages
// the program and the dialog code depend on are recorded (the recorder's
// default set); WM_WINDOWPOSCHANGING and the like are left out.

#include "support/MessageSequence.h"

#ifndef _WIN32
#include "platform/host/Host.h"
#include "platform/user/WindowInternal.h"
#endif

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using testsupport::Ignored;
using testsupport::Message;

// The windows of one sequence, made of the recording class and named.
class Scene {
public:
    // The scene keeps only a reference, and its destructor still destroys recording windows, so
    // the sequence must outlive it. The tests declare the sequence first for that reason.
    explicit Scene(testsupport::MessageSequence& sequence) : sequence_(sequence) { }
    ~Scene()
    {
        // Newest first, so children and owned windows go before the window they hang on. A window
        // the sequence under test destroyed, or one that went with its parent, fails IsWindow and
        // is passed over.
        for (auto it = made_.rbegin(); it != made_.rend(); ++it)
            if (IsWindow(*it))
                DestroyWindow(*it);
        // Dispatches what the destruction left in the queue, so that the next test on this thread
        // does not pick it up.
        Settle();
    }

    // The rectangle is given by its edges while CreateWindowExA wants a size, so TopRect {40, 30,
    // 240, 180} becomes 200 by 150 at (40, 30). The name serves as both window title and label in
    // the sequence, and a parent must have been made under its name before.
    HWND Make(const char* name, DWORD style, RECT rect, const char* parent = nullptr)
    {
        HWND window = CreateWindowExA(0, testsupport::MessageSequence::ClassName(), name, style, rect.left, rect.top,
                                      rect.right - rect.left, rect.bottom - rect.top,
                                      parent ? (*this)[parent] : nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (window) {
            // The name is given after CreateWindowExA has returned, so messages sent during
            // creation reach the recorder while the window has no name there. The tests clear the
            // sequence after arranging.
            sequence_.Name(window, name);
            made_.push_back(window);
        }
        return window;
    }

    // Takes a window made elsewhere into the scene.
    void Adopt(HWND window, const char* name)
    {
        // From here on the scene also destroys the window, in its turn by order of adoption.
        sequence_.Name(window, name);
        made_.push_back(window);
    }

    // The look-up goes through the sequence, so the names used to act on windows and those in the
    // expected messages mean the same windows.
    HWND operator[](const char* name) const { return sequence_.Window(name); }

    // Dispatches what is waiting until the queue stays empty a little while,
    // so that the window system's answers to what was done have come too.
    static void Settle()
    {
        // Counts empty looks in a row: a message sets it back to 0, so one that arrives after two
        // empty looks calls for three more. The shortest run is thus three sleeps of 20 ms, about
        // 60 ms.
        for (int quiet = 0; quiet < 3;) {
            MSG message{};
            // PM_REMOVE does not take a WM_PAINT off for good: it comes back until the window's
            // update region is validated. A window procedure that left the region invalid would
            // keep this loop from ending.
            if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                quiet = 0;
                // WM_QUIT belongs to no window, so it is taken off the queue and dropped, though
                // it still counts as activity.
                if (message.message != WM_QUIT)
                    DispatchMessageA(&message);
            } else {
                ++quiet;
                Sleep(20);
            }
        }
    }

private:
    testsupport::MessageSequence& sequence_;
    // In order of creation, which the destructor walks backwards.
    std::vector<HWND> made_;
};

// A popup without caption or border has a client area as large as the window. That is why the
// expected paint rectangles and the WM_MOVE and WM_SIZE values below equal the window's own
// numbers.
constexpr DWORD Top = WS_POPUP;
constexpr DWORD Child = WS_CHILD | WS_VISIBLE;
constexpr RECT TopRect{40, 30, 240, 180};
// Child rectangles are in the parent's client coordinates. The two children leave a gap from x 60
// to 100 and end at y 40, so a test can invalidate an area below 40 without touching either.
constexpr RECT ChildA{10, 10, 60, 40};
constexpr RECT ChildB{100, 10, 150, 40};

// A shown, active top-level window "top" with the children "a" and "b", "a" focused.
void ActiveWithChildren(Scene& scene)
{
    scene.Make("top", Top | WS_VISIBLE, TopRect);
    scene.Make("a", Child, ChildA, "top");
    scene.Make("b", Child, ChildB, "top");
    // The activation comes before SetFocus because activating a window moves the focus to it. The
    // other way round, "a" would lose the focus again.
    SetForegroundWindow(scene["top"]);
    SetFocus(scene["a"]);
}

#ifndef _WIN32
// The host reporting that it gave the keyboard focus to the window (its one
// part) or took it away, as the host's events do.
void ReportHostFocus(HWND window, bool gained)
{
    platform::host::HostWindow* host = platform::HostWindowOf(window);
    if (gained)
        platform::HostEventSink().FocusGained(host, 0);
    else
        platform::HostEventSink().FocusLost(host, 0);
}
#endif

// The window system focusing a window on its own, as SDL 2.32 does when it
// shows one; Windows sends nothing of the kind, so there only the queue settles.
void HostFocuses(Scene& scene, const char* name)
{
#ifndef _WIN32
    ReportHostFocus(scene[name], true);
#else
    (void)scene;
    (void)name;
#endif
    // Runs on both platforms, since the rows that use this also wait here for the paint messages
    // of the window they have just shown.
    Scene::Settle();
}

// One row of the table. What arrange causes is thrown away, what act causes is compared. Both are
// plain function pointers, so the lambdas in the rows cannot capture anything.
struct SequenceCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    void (*arrange)(Scene&);
    void (*act)(Scene&);
    // In the order of arrival. An empty list is a real expectation: no recorded message may come
    // at all.
    std::vector<testsupport::ExpectedMessage> expected;
};

// Must stay above the INSTANTIATE_TEST_SUITE_P that reads it, because objects in one source file
// are initialized from top to bottom.
const SequenceCase Sequences[] = {
    {"ShowWindowShowsAHiddenWindow",
     [](Scene& scene) {
         // Without WS_VISIBLE, so "top" starts hidden. Its child has the style already and merely
         // appears with its parent, which is why no WM_SHOWWINDOW is expected for "a".
         scene.Make("top", Top, TopRect);
         scene.Make("a", Child, ChildA, "top");
     },
     [](Scene& scene) {
         ShowWindow(scene["top"], SW_SHOW);
         // Paint messages come through the queue, so an act that expects them has to dispatch them
         // itself; the test body does not settle after act.
         Scene::Settle();
     },
     {
         Message("top", WM_SHOWWINDOW).WParam(TRUE),
         Message("top", WM_ACTIVATEAPP).WParam(TRUE),
         Message("top", WM_NCACTIVATE).WParam(TRUE),
         Message("top", WM_ACTIVATE).WParam(WA_ACTIVE).LParamWindow(""),
         Message("top", WM_SETFOCUS).WParamWindow(""),
         // The shown window is erased at once, its children when they paint.
         Message("top", WM_ERASEBKGND),
         Message("top", WM_PAINT).Paint({0, 0, 200, 150}),
         Message("a", WM_PAINT).Paint({0, 0, 50, 30}),
         Message("a", WM_ERASEBKGND),
     }},
    {"ShowWindowHidesTheActiveWindow",
     ActiveWithChildren,
     [](Scene& scene) {
         ShowWindow(scene["top"], SW_HIDE);
         Scene::Settle();
     },
     {
         Message("top", WM_SHOWWINDOW).WParam(FALSE),
         Message("top", WM_NCACTIVATE).WParam(FALSE),
         Message("top", WM_ACTIVATE).WParam(WA_INACTIVE).LParamWindow(""),
         Message("top", WM_ACTIVATEAPP).WParam(FALSE),
         Message("a", WM_KILLFOCUS).WParamWindow(""),
     }},
    {"SetFocusMovesBetweenChildren",
     ActiveWithChildren,
     [](Scene& scene) { SetFocus(scene["b"]); },
     {
         Message("a", WM_KILLFOCUS).WParamWindow("b"),
         Message("b", WM_SETFOCUS).WParamWindow("a"),
     }},
    {"EnableWindowFalseTakesTheFocus",
     ActiveWithChildren,
     [](Scene& scene) { EnableWindow(scene["a"], FALSE); },
     {
         Message("a", WM_KILLFOCUS).WParamWindow(""),
         Message("a", WM_ENABLE).WParam(FALSE),
     }},
    {"DestroyWindowOfTheActiveWindow",
     ActiveWithChildren,
     [](Scene& scene) { DestroyWindow(scene["top"]); },
     {
         Message("top", WM_NCACTIVATE).WParam(FALSE),
         Message("top", WM_ACTIVATE).WParam(WA_INACTIVE).LParamWindow(""),
         Message("top", WM_ACTIVATEAPP).WParam(FALSE),
         Message("a", WM_KILLFOCUS).WParamWindow(""),
         Message("top", WM_DESTROY),
         Message("a", WM_DESTROY),
         Message("b", WM_DESTROY),
         Message("a", WM_NCDESTROY),
         Message("b", WM_NCDESTROY),
         Message("top", WM_NCDESTROY),
     }},
    {"ShowWindowShowNoActivate",
     [](Scene& scene) {
         scene.Make("top", Top, TopRect);
         scene.Make("a", Child, ChildA, "top");
     },
     [](Scene& scene) {
         // The same as showing with SW_SHOW less the activation and focus messages; erasing and
         // painting stay as they were.
         ShowWindow(scene["top"], SW_SHOWNOACTIVATE);
         Scene::Settle();
     },
     {
         Message("top", WM_SHOWWINDOW).WParam(TRUE),
         Message("top", WM_ERASEBKGND),
         Message("top", WM_PAINT).Paint({0, 0, 200, 150}),
         Message("a", WM_PAINT).Paint({0, 0, 50, 30}),
         Message("a", WM_ERASEBKGND),
     }},
    {"HostFocusOnAWindowShownWithoutActivation",
     [](Scene& scene) {
         scene.Make("top", Top, TopRect);
         scene.Make("a", Child, ChildA, "top");
     },
     [](Scene& scene) {
         // No settling in between: the focus report arrives while the paints are still waiting.
         // The expected list equals that of the row above, so the report must not activate the
         // window.
         ShowWindow(scene["top"], SW_SHOWNOACTIVATE);
         HostFocuses(scene, "top");
     },
     {
         Message("top", WM_SHOWWINDOW).WParam(TRUE),
         Message("top", WM_ERASEBKGND),
         Message("top", WM_PAINT).Paint({0, 0, 200, 150}),
         Message("a", WM_PAINT).Paint({0, 0, 50, 30}),
         Message("a", WM_ERASEBKGND),
     }},
    {"HostFocusOnAWindowThatLostTheActivation",
     [](Scene& scene) {
         // Lies clear of "top", which ends at (240, 180), so switching between the two uncovers
         // nothing that would need painting.
         scene.Make("second", Top | WS_VISIBLE, {300, 200, 400, 300});
         ActiveWithChildren(scene);
         SetForegroundWindow(scene["second"]);
     },
     [](Scene& scene) { HostFocuses(scene, "top"); },
     {}},
    {"ShowWindowShowsAHiddenChild",
     [](Scene& scene) {
         ActiveWithChildren(scene);
         // Hidden, at the same place as "a". Unlike the children that appear with their parent, a
         // child shown by itself gets WM_SHOWWINDOW and is erased before its WM_PAINT.
         scene.Make("c", WS_CHILD, ChildA, "top");
     },
     [](Scene& scene) {
         ShowWindow(scene["c"], SW_SHOW);
         Scene::Settle();
     },
     {
         Message("c", WM_SHOWWINDOW).WParam(TRUE),
         Message("c", WM_ERASEBKGND),
         Message("c", WM_PAINT).Paint({0, 0, 50, 30}),
     }},
    {"ShowWindowHidesTheFocusedChild",
     ActiveWithChildren,
     [](Scene& scene) { ShowWindow(scene["a"], SW_HIDE); },
     {
         // The parent's uncovered part is erased at once, and the focus goes to the parent.
         Message("a", WM_SHOWWINDOW).WParam(FALSE),
         Message("top", WM_ERASEBKGND),
         Message("a", WM_KILLFOCUS).WParamWindow("top"),
         Message("top", WM_SETFOCUS).WParamWindow("a"),
     }},
    {"EnableWindowFalseOnTheParentOfTheFocusKeepsIt",
     ActiveWithChildren,
     [](Scene& scene) { EnableWindow(scene["top"], FALSE); },
     {
         Message("top", WM_ENABLE).WParam(FALSE),
     }},
    {"DestroyWindowOfTheFocusedChild",
     ActiveWithChildren,
     [](Scene& scene) { DestroyWindow(scene["a"]); },
     {
         Message("a", WM_SHOWWINDOW).WParam(FALSE),
         Message("top", WM_ERASEBKGND),
         Message("a", WM_KILLFOCUS).WParamWindow("top"),
         Message("top", WM_SETFOCUS).WParamWindow("a"),
         Message("a", WM_DESTROY),
         Message("a", WM_NCDESTROY),
     }},
    {"SetForegroundWindowSwitchesTopLevelWindows",
     [](Scene& scene) {
         // Made first, so that "top" is the active window when the switch begins.
         scene.Make("second", Top | WS_VISIBLE, {300, 200, 400, 300});
         ActiveWithChildren(scene);
     },
     [](Scene& scene) { SetForegroundWindow(scene["second"]); },
     {
         Message("top", WM_NCACTIVATE).WParam(FALSE),
         Message("top", WM_ACTIVATE).WParam(WA_INACTIVE).LParamWindow("second"),
         Message("second", WM_NCACTIVATE).WParam(TRUE),
         Message("second", WM_ACTIVATE).WParam(WA_ACTIVE).LParamWindow("top"),
         Message("a", WM_KILLFOCUS).WParamWindow("second"),
         Message("second", WM_SETFOCUS).WParamWindow("a"),
     }},
    {"DestroyWindowOfAnOwnedActiveWindow",
     [](Scene& scene) {
         scene.Make("owner", Top | WS_VISIBLE, TopRect);
         // For a WS_POPUP window the parent argument names the owner, so 60, 60 are screen
         // coordinates. The activation and the focus pass to the owner before the owned window
         // gets WM_DESTROY.
         HWND owned = CreateWindowExA(0, testsupport::MessageSequence::ClassName(), "owned", Top | WS_VISIBLE, 60, 60,
                                      100, 80, scene["owner"], nullptr, GetModuleHandleA(nullptr), nullptr);
         scene.Adopt(owned, "owned");
         SetForegroundWindow(owned);
         SetFocus(owned);
     },
     [](Scene& scene) {
         DestroyWindow(scene["owned"]);
         Scene::Settle();
     },
     {
         Message("owned", WM_NCACTIVATE).WParam(FALSE),
         Message("owned", WM_ACTIVATE).WParam(WA_INACTIVE).LParamWindow("owner"),
         Message("owner", WM_NCACTIVATE).WParam(TRUE),
         Message("owner", WM_ACTIVATE).WParam(WA_ACTIVE).LParamWindow("owned"),
         Message("owned", WM_KILLFOCUS).WParamWindow("owner"),
         Message("owner", WM_SETFOCUS).WParamWindow("owned"),
         Message("owned", WM_DESTROY),
         Message("owned", WM_NCDESTROY),
     }},
    {"SetWindowPosMovesATopLevelWindow",
     ActiveWithChildren,
     [](Scene& scene) {
         // SWP_NOSIZE makes the two zeros meaningless and SWP_NOZORDER the null window. As the
         // size stays, no WM_SIZE is expected.
         SetWindowPos(scene["top"], nullptr, 60, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
     },
     {
         Message("top", WM_MOVE).LParam(MAKELPARAM(60, 50)),
     }},
    {"SetWindowPosSizesATopLevelWindow",
     ActiveWithChildren,
     [](Scene& scene) {
         // The counterpart: SWP_NOMOVE discards the position, so WM_SIZE comes alone. At 150 by
         // 120 both children still fit, as "b" ends at x 150.
         SetWindowPos(scene["top"], nullptr, 0, 0, 150, 120, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
     },
     {
         Message("top", WM_SIZE).WParam(0).LParam(MAKELPARAM(150, 120)),
     }},
    {"SetWindowPosMovesAndSizesAChild",
     ActiveWithChildren,
     [](Scene& scene) { SetWindowPos(scene["b"], nullptr, 110, 20, 30, 20, SWP_NOZORDER | SWP_NOACTIVATE); },
     {
         // The parent's uncovered part is erased at once; WM_MOVE comes before WM_SIZE.
         Message("top", WM_ERASEBKGND),
         Message("b", WM_MOVE).LParam(MAKELPARAM(110, 20)),
         Message("b", WM_SIZE).WParam(0).LParam(MAKELPARAM(30, 20)),
     }},
    {"InvalidateRectThenUpdateWindow",
     ActiveWithChildren,
     [](Scene& scene) {
         // Starts at y 50, below both children, so "top" alone paints. The erase flag is TRUE, and
         // WM_ERASEBKGND follows WM_PAINT because beginning the paint is what sends it.
         const RECT area{70, 50, 130, 90};
         InvalidateRect(scene["top"], &area, TRUE);
         // UpdateWindow sends WM_PAINT straight to the window procedure, past the queue, so no
         // settling is needed.
         UpdateWindow(scene["top"]);
     },
     {
         Message("top", WM_PAINT).Paint({70, 50, 130, 90}),
         Message("top", WM_ERASEBKGND),
     }},
    {"InvalidateRectTwiceGivesTheirUnion",
     ActiveWithChildren,
     [](Scene& scene) {
         // The rectangles do not touch; the paint rectangle is the box around both: left 70 and
         // top 50 from the first, right 130 and bottom 100 from the second. With FALSE for
         // erasing, no WM_ERASEBKGND comes.
         const RECT first{70, 50, 90, 60};
         const RECT second{120, 80, 130, 100};
         InvalidateRect(scene["top"], &first, FALSE);
         InvalidateRect(scene["top"], &second, FALSE);
         UpdateWindow(scene["top"]);
     },
     {
         Message("top", WM_PAINT).Paint({70, 50, 130, 100}),
     }},
    {"InvalidateRectOverAChildPaintsItsPart",
     ActiveWithChildren,
     [](Scene& scene) {
         // Overlaps "a", which starts at (10, 10), in {10, 10, 30, 20}; in the child's own
         // coordinates that is {0, 0, 20, 10}. The parent still gets the whole area, and "b",
         // starting at x 100, gets nothing.
         const RECT area{0, 0, 30, 20};
         InvalidateRect(scene["top"], &area, TRUE);
         UpdateWindow(scene["top"]);
     },
     {
         Message("top", WM_PAINT).Paint({0, 0, 30, 20}),
         Message("top", WM_ERASEBKGND),
         Message("a", WM_PAINT).Paint({0, 0, 20, 10}),
         Message("a", WM_ERASEBKGND),
     }},
};

// GoogleTest finds this by argument-dependent look-up and prints the row's name in place of the
// raw bytes of the struct.
void PrintTo(const SequenceCase& row, std::ostream* out) { *out << row.name; }

class MessageSequenceTest : public ::testing::TestWithParam<SequenceCase> { };

TEST_P(MessageSequenceTest, Matches)
{
    const SequenceCase& row = GetParam();
    testsupport::MessageSequence sequence;
    {
        // The inner block ends the scene while the sequence is still there to record its last
        // messages.
        Scene scene(sequence);
        row.arrange(scene);
        Scene::Settle();
        // Drops the messages of arranging but keeps the windows' names, which act and Compare
        // still need.
        sequence.Clear();
        row.act(scene);
        // Must run before the scene ends, or the WM_DESTROY messages of the clean-up would count
        // as unexpected.
        std::string diff = sequence.Compare(row.expected);
        EXPECT_TRUE(diff.empty()) << diff;
    }
}

INSTANTIATE_TEST_SUITE_P(MessageSequence, MessageSequenceTest, ::testing::ValuesIn(Sequences),
                         [](const ::testing::TestParamInfo<SequenceCase>& info) {
                             return std::string(info.param.name);
                         });

#ifndef _WIN32
// The host taking the focus to another program deactivates the program, and
// giving it back reactivates the window that was active, as switching programs
// does on Windows. Only the layer has such a host event to feed.
TEST(MessageSequenceHostTest, FocusLeavesForAnotherProgramAndComesBack)
{
    testsupport::MessageSequence sequence;
    Scene scene(sequence);
    ActiveWithChildren(scene);
    Scene::Settle();
    sequence.Clear();
    // Settling after each report lets the loss take full effect before the return is reported.
    ReportHostFocus(scene["top"], false);
    Scene::Settle();
    ReportHostFocus(scene["top"], true);
    Scene::Settle();
    // One list for both directions: the first four messages are the leaving, the last four the
    // return. The focus comes back to "top", although "a" had it before.
    const std::string diff = sequence.Compare({
        Message("top", WM_NCACTIVATE).WParam(FALSE),
        Message("top", WM_ACTIVATE).WParam(WA_INACTIVE).LParamWindow(""),
        Message("top", WM_ACTIVATEAPP).WParam(FALSE),
        Message("a", WM_KILLFOCUS).WParamWindow(""),
        Message("top", WM_ACTIVATEAPP).WParam(TRUE),
        Message("top", WM_NCACTIVATE).WParam(TRUE),
        Message("top", WM_ACTIVATE).WParam(WA_ACTIVE).LParamWindow(""),
        Message("top", WM_SETFOCUS).WParamWindow(""),
    });
    EXPECT_TRUE(diff.empty()) << diff;
}
#endif

// The comparison itself: what it lets pass and what it reports, on messages
// sent by hand to "w" (WM_USER is outside the recorded set).
struct ComparisonCase {
    const char* name;
    std::vector<testsupport::ExpectedMessage> expected;
    // Searched for as a part of the diff, signs and line end included, so other lines may stand
    // beside it. In the rows "-" marks an expected message that did not come, "+" one that was not
    // expected and "~" one with other parameters.
    const char* reported; // a line of the diff, or null when the sequence matches
};

// All rows are held against the same three messages, sent in the test below: WM_MOVE (1, 2),
// WM_SIZE (3, 4), WM_ENABLE TRUE. MAKELPARAM puts the first number in the low word, so (3, 4)
// reads 0x40003. A parameter that a row leaves out is not compared.
const ComparisonCase Comparisons[] = {
    {"TheSame",
     {Message("w", WM_MOVE).LParam(MAKELPARAM(1, 2)), Message("w", WM_SIZE).LParam(MAKELPARAM(3, 4)),
      Message("w", WM_ENABLE).WParam(TRUE)},
     nullptr},
    {"AnyWindow", {Message(nullptr, WM_MOVE), Message(nullptr, WM_SIZE), Message(nullptr, WM_ENABLE)}, nullptr},
    {"AnOptionalMessageMayBeMissing",
     {Message("w", WM_MOVE), Message("w", WM_SETFOCUS).Optional(), Message("w", WM_SIZE), Message("w", WM_ENABLE)},
     nullptr},
    {"AnIgnoredMessageIsLeftOut", {Message("w", WM_MOVE), Ignored(WM_SIZE), Message("w", WM_ENABLE)}, nullptr},
    {"IgnoredForAnotherWindowOnly",
     {Message("w", WM_MOVE), Ignored(WM_SIZE, "v"), Message("w", WM_ENABLE)},
     "  + w WM_SIZE wParam=0x0 lParam=0x40003\n"},
    {"AMissingMessage",
     {Message("w", WM_MOVE), Message("w", WM_SIZE), Message("w", WM_SETFOCUS).WParamWindow("v"),
      Message("w", WM_ENABLE)},
     "  - w WM_SETFOCUS wParam=v\n"},
    {"AnUnexpectedMessage",
     {Message("w", WM_MOVE), Message("w", WM_ENABLE)},
     "  + w WM_SIZE wParam=0x0 lParam=0x40003\n"},
    {"OtherParameters",
     {Message("w", WM_MOVE).LParam(MAKELPARAM(9, 9)), Message("w", WM_SIZE), Message("w", WM_ENABLE)},
     "  ~ w WM_MOVE wParam=0x0 lParam=0x20001   (expected w WM_MOVE lParam=0x90009)\n"},
    {"AnotherWindow", {Message("v", WM_MOVE), Message("w", WM_SIZE), Message("w", WM_ENABLE)}, "  - v WM_MOVE\n"},
    {"AnotherOrder", {Message("w", WM_SIZE), Message("w", WM_MOVE), Message("w", WM_ENABLE)}, "  - w WM_SIZE\n"},
};

void PrintTo(const ComparisonCase& row, std::ostream* out) { *out << row.name; }

class MessageSequenceComparison : public ::testing::TestWithParam<ComparisonCase> { };

TEST_P(MessageSequenceComparison, ReportsWhatDiffers)
{
    const ComparisonCase& row = GetParam();
    testsupport::MessageSequence sequence;
    Scene scene(sequence);
    HWND w = scene.Make("w", Top, {0, 0, 10, 10});
    // Receives none of the messages sent by hand; it is there so that the rows that name "v" refer
    // to a real second window.
    scene.Make("v", Top, {0, 0, 10, 10});
    Scene::Settle();
    sequence.Clear();
    // SendMessageA to a window of the same thread calls its procedure directly, so the messages
    // are recorded in this order without settling. The numbers must agree with the rows above.
    SendMessageA(w, WM_MOVE, 0, MAKELPARAM(1, 2));
    SendMessageA(w, WM_USER, 0, 0);
    SendMessageA(w, WM_SIZE, 0, MAKELPARAM(3, 4));
    SendMessageA(w, WM_ENABLE, TRUE, 0);
    const std::string diff = sequence.Compare(row.expected);
    // A row without a reported line demands an entirely empty diff.
    if (!row.reported)
        EXPECT_EQ(diff, "");
    else
        EXPECT_NE(diff.find(row.reported), std::string::npos) << diff;
}

// May share its prefix with the other instantiation because the two belong to different test
// suites.
INSTANTIATE_TEST_SUITE_P(MessageSequence, MessageSequenceComparison, ::testing::ValuesIn(Comparisons),
                         [](const ::testing::TestParamInfo<ComparisonCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
