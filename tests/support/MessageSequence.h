// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Records the messages that windows receive and compares them with an
// expected sequence, as the platform's own conformance suites do.
//
// Windows of MessageSequence::ClassName() log each message of the recorded set
// (by default those the program depends on, see DefaultMessages) into the one
// live MessageSequence, then pass it on to DefWindowProcA. WM_PAINT is answered
// with BeginPaint/EndPaint, and the rcPaint that BeginPaint gave is kept.
// Windows are named with Name() so that tables and diffs speak of "top" and
// "child" instead of handles.
//
//     testsupport::MessageSequence sequence;
//     sequence.Name(window, "top");
//     ShowWindow(window, SW_HIDE);
//     std::string diff = sequence.Compare({
//         testsupport::Message("top", WM_SHOWWINDOW).WParam(FALSE),
//         testsupport::Message("top", WM_ACTIVATEAPP).Optional(),
//         testsupport::Ignored(WM_NCACTIVATE),
//     });
//     EXPECT_TRUE(diff.empty()) << diff;
#pragma once

#include "platform/win32.h"

#include <string>
#include <vector>

namespace testsupport {

// One expected message. By default only the window and the message are
// compared; each of WParam, LParam, WParamWindow, LParamWindow, Paint and
// Optional adds one more thing to compare or allow.
struct ExpectedMessage {
    enum Flag : unsigned {
        WParamFlag = 1u << 0,   // compare wParam (a value or a named window's handle)
        LParamFlag = 1u << 1,   // compare lParam (a value or a named window's handle)
        PaintFlag = 1u << 2,    // compare the rcPaint of a WM_PAINT
        OptionalFlag = 1u << 3, // may be missing
        IgnoreFlag = 1u << 4,   // drop every such message (of this window, or of all when window is null)
    };

    const char* window = nullptr; // a name given to MessageSequence::Name; null: any window
    UINT message = 0;
    unsigned flags = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    const char* wParamWindow = nullptr; // when set, wParam is this window's handle ("" is null)
    const char* lParamWindow = nullptr; // when set, lParam is this window's handle ("" is null)
    RECT paint{};

    ExpectedMessage WParam(WPARAM value) const;
    ExpectedMessage LParam(LPARAM value) const;
    // wParam or lParam holds a window handle: that of the named window, or null for "".
    ExpectedMessage WParamWindow(const char* name) const;
    ExpectedMessage LParamWindow(const char* name) const;
    ExpectedMessage Paint(RECT rect) const;
    ExpectedMessage Optional() const;
};

inline ExpectedMessage Message(const char* window, UINT message)
{
    ExpectedMessage expected;
    expected.window = window;
    expected.message = message;
    return expected;
}

// A message that is left out of the comparison wherever it comes: for one
// window, or for every window when `window` is null.
inline ExpectedMessage Ignored(UINT message, const char* window = nullptr)
{
    ExpectedMessage expected = Message(window, message);
    expected.flags = ExpectedMessage::IgnoreFlag;
    return expected;
}

struct RecordedMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    RECT paint; // WM_PAINT: what BeginPaint gave
};

class MessageSequence {
public:
    // WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_ACTIVATE, WM_ACTIVATEAPP,
    // WM_NCACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_ENABLE, WM_DESTROY,
    // WM_NCDESTROY, WM_PAINT, WM_ERASEBKGND.
    static std::vector<UINT> DefaultMessages();

    // Records the messages in `recorded`; only one sequence may live at a time.
    explicit MessageSequence(std::vector<UINT> recorded = DefaultMessages());
    ~MessageSequence();
    MessageSequence(const MessageSequence&) = delete;
    MessageSequence& operator=(const MessageSequence&) = delete;

    // A registered class whose windows record (black background brush).
    static const char* ClassName();
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void Name(HWND window, const char* name);
    HWND Window(const char* name) const;
    void Clear() { recorded_.clear(); }

    // Empty when the recorded messages match `expected`, else a readable diff:
    // "-" expected but missing, "+" recorded but not expected, "~" the same
    // message with other parameters.
    std::string Compare(const std::vector<ExpectedMessage>& expected) const;

private:
    void Record(const RecordedMessage& message);
    std::string NameOf(HWND window) const;
    std::string Line(const RecordedMessage& message) const;

    std::vector<UINT> recordedMessages_;
    std::vector<std::pair<HWND, std::string>> names_;
    std::vector<RecordedMessage> recorded_;
};

// The message's name ("WM_PAINT"), or its number in hex.
std::string MessageName(UINT message);

} // namespace testsupport
