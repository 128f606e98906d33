// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "support/MessageSequence.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace testsupport {
namespace {

// Test windows feed their messages through Procedure into the sequence that current points to, and
// Compare later lines that log up with a table of expected messages. The constructor sets current
// and the destructor clears it, so windows outside a sequence's lifetime still work but log
// nothing. Names are turned into handles only when Compare runs, so messages sent while a window
// was being created can still match once Name has been called. Compare finds the cheapest
// alignment of both lists and returns an empty string when it costs nothing, else a line-by-line
// diff.
MessageSequence* current = nullptr;

struct NamedMessage {
    UINT message;
    const char* name;
};

// Used only for display. It covers more than DefaultMessages, since a sequence can be constructed
// with its own set; a message that is not listed prints as a number.
const NamedMessage kNames[] = {
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_ENABLE, "WM_ENABLE"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
    {WM_NCCREATE, "WM_NCCREATE"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_TIMER, "WM_TIMER"},
    {WM_COMMAND, "WM_COMMAND"},
};

std::string Hex(unsigned long long value)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", value);
    return text;
}

// The casts make the arguments fit %ld whatever integer type RECT has. Four 32-bit coordinates
// take at most 11 characters each, so with braces, commas and the terminator 50 of the 80 are
// used.
std::string RectText(const RECT& rect)
{
    char text[80];
    std::snprintf(text, sizeof text, "{%ld,%ld,%ld,%ld}", static_cast<long>(rect.left), static_cast<long>(rect.top),
                  static_cast<long>(rect.right), static_cast<long>(rect.bottom));
    return text;
}

bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

} // namespace

// Like the other modifiers, returns a changed copy, so calls can be chained on a temporary and a
// base entry can be reused. The flag is what makes Compare look at the value; without it even a
// wParam of 0 is not checked.
ExpectedMessage ExpectedMessage::WParam(WPARAM value) const
{
    ExpectedMessage copy = *this;
    copy.flags |= WParamFlag;
    copy.wParam = value;
    return copy;
}

ExpectedMessage ExpectedMessage::LParam(LPARAM value) const
{
    ExpectedMessage copy = *this;
    copy.flags |= LParamFlag;
    copy.lParam = value;
    return copy;
}

// Shares its flag with WParam, and Compare prefers the name whenever it is set, in whichever order
// the two were called. Only the pointer is kept, so the string must outlive the comparison.
ExpectedMessage ExpectedMessage::WParamWindow(const char* name) const
{
    ExpectedMessage copy = *this;
    copy.flags |= WParamFlag;
    copy.wParamWindow = name;
    return copy;
}

ExpectedMessage ExpectedMessage::LParamWindow(const char* name) const
{
    ExpectedMessage copy = *this;
    copy.flags |= LParamFlag;
    copy.lParamWindow = name;
    return copy;
}

ExpectedMessage ExpectedMessage::Paint(RECT rect) const
{
    ExpectedMessage copy = *this;
    copy.flags |= PaintFlag;
    copy.paint = rect;
    return copy;
}

ExpectedMessage ExpectedMessage::Optional() const
{
    ExpectedMessage copy = *this;
    copy.flags |= OptionalFlag;
    return copy;
}

std::string MessageName(UINT message)
{
    for (const NamedMessage& named : kNames)
        if (named.message == message)
            return named.name;
    return Hex(message);
}

std::vector<UINT> MessageSequence::DefaultMessages()
{
    return {WM_SIZE,      WM_MOVE,   WM_SHOWWINDOW, WM_ACTIVATE,  WM_ACTIVATEAPP, WM_NCACTIVATE, WM_SETFOCUS,
            WM_KILLFOCUS, WM_ENABLE, WM_DESTROY,    WM_NCDESTROY, WM_PAINT,       WM_ERASEBKGND};
}

MessageSequence::MessageSequence(std::vector<UINT> recorded) : recordedMessages_(std::move(recorded))
{
    current = this;
}

// Clears the pointer only if it is still this object's, because a later sequence may have replaced
// it. Windows that outlive the sequence then reach Procedure with current null.
MessageSequence::~MessageSequence()
{
    if (current == this)
        current = nullptr;
}

const char* MessageSequence::ClassName()
{
    // The initializer of a function-local static runs once, so the class is registered on the
    // first call and later calls just return the name.
    static const char* const name = [] {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = Procedure;
        windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
        windowClass.lpszClassName = "MessageSequenceWindow";
        windowClass.hInstance = GetModuleHandleA(nullptr);
        RegisterClassA(&windowClass);
        return "MessageSequenceWindow";
    }();
    return name;
}

LRESULT CALLBACK MessageSequence::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_PAINT) {
        // Recorded before BeginPaint, so that the WM_ERASEBKGND it sends follows.
        std::size_t index = 0;
        // Remembers where the WM_PAINT entry will land, since messages sent by BeginPaint are
        // appended behind it.
        if (current) {
            index = current->recorded_.size();
            current->Record(RecordedMessage{window, message, wParam, lParam, RECT{}});
        }
        PAINTSTRUCT paint{};
        BeginPaint(window, &paint);
        EndPaint(window, &paint);
        // The entry is looked up again by index because recorded_ may have grown and moved its
        // storage meanwhile. The message test matters when WM_PAINT is not in the recorded set:
        // the index may then hold the WM_ERASEBKGND logged during BeginPaint.
        if (current && index < current->recorded_.size() && current->recorded_[index].message == WM_PAINT)
            current->recorded_[index].paint = paint.rcPaint;
        // BeginPaint has already validated the update region, so DefWindowProcA has nothing left
        // to paint.
        return 0;
    }
    if (current)
        current->Record(RecordedMessage{window, message, wParam, lParam, RECT{}});
    return DefWindowProcA(window, message, wParam, lParam);
}

void MessageSequence::Record(const RecordedMessage& message)
{
    if (std::find(recordedMessages_.begin(), recordedMessages_.end(), message.message) != recordedMessages_.end())
        recorded_.push_back(message);
}

void MessageSequence::Name(HWND window, const char* name) { names_.emplace_back(window, name); }

// Compares text, not pointers. Entries are searched oldest first, and an unknown name gives null.
HWND MessageSequence::Window(const char* name) const
{
    for (const auto& [window, known] : names_)
        if (known == name)
            return window;
    return nullptr;
}

std::string MessageSequence::NameOf(HWND window) const
{
    // The latest name wins: a handle may be reused after its window has gone.
    for (auto it = names_.rbegin(); it != names_.rend(); ++it)
        if (it->first == window)
            return it->second;
    return window ? Hex(reinterpret_cast<std::uintptr_t>(window)) : "null";
}

namespace {

// How an expected message and a recorded one compare.
enum class Fit { Same, Differs, Other };

// Prints only what Compare would check: a null window becomes "*", and an empty window name
// becomes "null".
std::string DescribeExpected(const ExpectedMessage& expected)
{
    std::string text = std::string(expected.window ? expected.window : "*") + " " + MessageName(expected.message);
    if (expected.flags & ExpectedMessage::WParamFlag)
        text +=
            " wParam=" + (expected.wParamWindow ? std::string(*expected.wParamWindow ? expected.wParamWindow : "null")
                                                : Hex(expected.wParam));
    if (expected.flags & ExpectedMessage::LParamFlag)
        text +=
            " lParam=" + (expected.lParamWindow ? std::string(*expected.lParamWindow ? expected.lParamWindow : "null")
                                                : Hex(static_cast<unsigned long long>(expected.lParam)));
    if (expected.flags & ExpectedMessage::PaintFlag)
        text += " rcPaint=" + RectText(expected.paint);
    if (expected.flags & ExpectedMessage::OptionalFlag)
        text += " (optional)";
    return text;
}

} // namespace

std::string MessageSequence::Line(const RecordedMessage& message) const
{
    // A parameter that holds a named window's handle shows the name too.
    auto value = [this](unsigned long long value) {
        std::string text = Hex(value);
        // Zero is never looked up, so an ordinary parameter of 0 is not labelled with a window. As
        // in NameOf, the latest name wins.
        for (auto it = names_.rbegin(); it != names_.rend(); ++it)
            if (value != 0 && reinterpret_cast<std::uintptr_t>(it->first) == value)
                return text + "(" + it->second + ")";
        return text;
    };
    std::string text = NameOf(message.window) + " " + MessageName(message.message) +
                       " wParam=" + value(message.wParam) +
                       " lParam=" + value(static_cast<unsigned long long>(message.lParam));
    if (message.message == WM_PAINT)
        text += " rcPaint=" + RectText(message.paint);
    return text;
}

std::string MessageSequence::Compare(const std::vector<ExpectedMessage>& table) const
{
    auto handleOf = [this](const char* name) { return *name ? Window(name) : nullptr; };
    // Ignore entries work as a filter, so their position in the table has no effect. They are kept
    // out of the expected list and their matches out of the recorded one.
    auto ignored = [&](const RecordedMessage& message) {
        for (const ExpectedMessage& entry : table) {
            if ((entry.flags & ExpectedMessage::IgnoreFlag) && entry.message == message.message &&
                (!entry.window || Window(entry.window) == message.window))
                return true;
        }
        return false;
    };
    std::vector<const ExpectedMessage*> expected;
    for (const ExpectedMessage& entry : table)
        if (!(entry.flags & ExpectedMessage::IgnoreFlag))
            expected.push_back(&entry);
    std::vector<const RecordedMessage*> recorded;
    for (const RecordedMessage& message : recorded_)
        if (!ignored(message))
            recorded.push_back(&message);

    // Other means the two can never be paired, as window or message differ. Differs means they
    // belong together but a requested parameter or rectangle does not match.
    auto fit = [&](const ExpectedMessage& want, const RecordedMessage& got) {
        if (want.message != got.message || (want.window && Window(want.window) != got.window))
            return Fit::Other;
        if (want.flags & ExpectedMessage::WParamFlag) {
            WPARAM value = want.wParamWindow ? reinterpret_cast<WPARAM>(handleOf(want.wParamWindow)) : want.wParam;
            if (value != got.wParam)
                return Fit::Differs;
        }
        if (want.flags & ExpectedMessage::LParamFlag) {
            LPARAM value = want.lParamWindow ? reinterpret_cast<LPARAM>(handleOf(want.lParamWindow)) : want.lParam;
            if (value != got.lParam)
                return Fit::Differs;
        }
        if ((want.flags & ExpectedMessage::PaintFlag) && !SameRect(want.paint, got.paint))
            return Fit::Differs;
        return Fit::Same;
    };

    // The cheapest alignment of the two lists: a missing optional message
    // costs nothing, a missing or extra message 2, one with other parameters 1.
    const std::size_t n = expected.size(), m = recorded.size();
    // cost[i][j] is the cheapest way to align the expected messages from i on with the recorded
    // ones from j on. Each cell needs its neighbours at i + 1 and j + 1, so filling runs backwards
    // from cost[n][m], which is 0. For an optional A and then B against a recorded B, cost[1][0]
    // is 0 by pairing B, and skipping A adds nothing, so cost[0][0] is 0 as well.
    std::vector<std::vector<int>> cost(n + 1, std::vector<int>(m + 1, 0));
    for (std::size_t i = n + 1; i-- > 0;) {
        for (std::size_t j = m + 1; j-- > 0;) {
            if (i == n && j == m)
                continue;
            // Just an upper bound: every cell but the last has at least one possible step, which
            // replaces it.
            int best = 1 << 30;
            if (i < n)
                best = std::min(best, cost[i + 1][j] + ((expected[i]->flags & ExpectedMessage::OptionalFlag) ? 0 : 2));
            if (j < m)
                best = std::min(best, cost[i][j + 1] + 2);
            if (i < n && j < m) {
                Fit f = fit(*expected[i], *recorded[j]);
                // Pairing at cost 1 beats reporting the same message as both missing and extra,
                // which costs 2 + 2 = 4.
                if (f != Fit::Other)
                    best = std::min(best, cost[i + 1][j + 1] + (f == Fit::Same ? 0 : 1));
            }
            cost[i][j] = best;
        }
    }
    if (cost[0][0] == 0)
        return {};

    std::string diff = "message sequence differs (- expected, missing; + recorded, unexpected; ~ other parameters):\n";
    std::size_t i = 0, j = 0;
    // Walks forward from cost[0][0], at each point taking a step whose cost accounts for the
    // cell's value. The step costs must stay equal to those used to fill the table. On a tie a
    // pair is preferred, then a missing message, then an extra one.
    while (i < n || j < m) {
        if (i < n && j < m) {
            Fit f = fit(*expected[i], *recorded[j]);
            if (f != Fit::Other && cost[i][j] == cost[i + 1][j + 1] + (f == Fit::Same ? 0 : 1)) {
                diff += (f == Fit::Same ? "    " : "  ~ ") + Line(*recorded[j]);
                if (f == Fit::Differs)
                    diff += "   (expected " + DescribeExpected(*expected[i]) + ")";
                diff += "\n";
                ++i;
                ++j;
                continue;
            }
        }
        if (i < n && cost[i][j] == cost[i + 1][j] + ((expected[i]->flags & ExpectedMessage::OptionalFlag) ? 0 : 2)) {
            // A skipped optional message is no difference, so it leaves no line.
            if (!(expected[i]->flags & ExpectedMessage::OptionalFlag))
                diff += "  - " + DescribeExpected(*expected[i]) + "\n";
            ++i;
            continue;
        }
        // Reached only when neither other step explains the cost, so a recorded message must
        // remain and j is below m.
        diff += "  + " + Line(*recorded[j]) + "\n";
        ++j;
    }
    return diff;
}

} // namespace testsupport
