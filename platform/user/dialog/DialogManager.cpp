// SPDX-License-Identifier: MIT

// The dialog manager: modal dialogs built from dialog templates in the
// program's resources, the dialog window and its default procedure, its
// controls, the modal loop with the dialog keyboard, and the Win32 dialog
// item functions.

#include "DialogFont.h"
#include "DialogTemplate.h"

#include "platform/host/Host.h"
#include "platform/kernel/IntegerName.h"
#include "platform/kernel/Resources.h"
#include "platform/user/WindowInternal.h"
#include "platform/user/WindowRecord.h"
#include "platform/user/controls/ControlPainter.h"
#include "platform/user/controls/Controls.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace platform {

namespace {

// The class name Windows itself uses for dialog windows.
constexpr const char* DialogClassName = "#32770";
// A dialog without DS_SETFONT uses the stand-in face at this size.
constexpr int DefaultPointSize = 9;

// Lives on the stack of DialogBoxParamA for as long as the dialog runs. Dialogs() holds only a
// pointer to it, so the entry has to be gone before that function returns.
struct DialogState {
    // Null until the controls exist, so that WM_INITDIALOG is the first message the program's
    // procedure gets.
    DLGPROC procedure = nullptr;
    DialogFont* font = nullptr;
    HWND owner = nullptr;
    bool ownerDisabled = false; // we disabled the owner and must enable it again
    bool ended = false;
    // Returned by DialogBoxParamA only when ended is set.
    INT_PTR result = 0;
    HWND capture = nullptr;    // the control that got the button press
    HWND savedFocus = nullptr; // the focused control while the dialog is inactive
};

// One entry for each running dialog; a dialog opened from another dialog's procedure adds its own,
// and lookups go by window handle.
std::vector<std::pair<HWND, DialogState*>>& Dialogs()
{
    static std::vector<std::pair<HWND, DialogState*>> dialogs;
    return dialogs;
}

DialogState* StateOf(HWND dialog)
{
    for (auto& [window, state] : Dialogs())
        if (window == dialog && IsWindow(dialog))
            return state;
    return nullptr;
}

// Does nothing when the entry has already gone. Both WM_NCDESTROY and the end of DialogBoxParamA
// call it, and either may come first.
void Forget(HWND dialog)
{
    auto& dialogs = Dialogs();
    dialogs.erase(
        std::remove_if(dialogs.begin(), dialogs.end(), [dialog](auto& entry) { return entry.first == dialog; }),
        dialogs.end());
}

// Looks only at the dialog's own list from ChildrenOf, not at children of controls. The handle is
// just compared, so one that no longer names a window gives false.
bool IsControlOf(HWND dialog, HWND control)
{
    if (!control || control == dialog)
        return false;
    const std::vector<HWND> children = ChildrenOf(dialog);
    return std::find(children.begin(), children.end(), control) != children.end();
}

// A bad handle has style 0 and so fails the first test.
bool CanTakeFocus(HWND control)
{
    const DWORD style = WindowStyle(control);
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The WS_TABSTOP control after (or before) `from` in creation order, wrapping
// round; the first (or last) one when `from` is not a tab stop of the dialog.
HWND NextTabStop(HWND dialog, HWND from, bool backward)
{
    std::vector<HWND> stops;
    for (HWND child : ChildrenOf(dialog))
        if (CanTakeFocus(child))
            stops.push_back(child);
    if (stops.empty())
        return nullptr;
    auto at = std::find(stops.begin(), stops.end(), from);
    if (at == stops.end())
        return backward ? stops.back() : stops.front();
    std::ptrdiff_t index = at - stops.begin();
    const auto count = static_cast<std::ptrdiff_t>(stops.size());
    // Adding count keeps the backward index from going negative. With three stops, going back from
    // 0 gives (0 + 3 - 1) % 3 = 2, and going forward from 2 gives 3 % 3 = 0.
    index = backward ? (index + count - 1) % count : (index + 1) % count;
    return stops[static_cast<std::size_t>(index)];
}

// Focus returns to the control that had it when the dialog was deactivated, if that is still a
// control of the dialog, else to the first tab stop. With neither, the focus stays where it is.
void RestoreFocus(HWND dialog, DialogState& state)
{
    HWND target = IsControlOf(dialog, state.savedFocus) ? state.savedFocus : nullptr;
    if (!target)
        target = NextTabStop(dialog, nullptr, false);
    if (target && GetFocus() != target)
        SetFocus(target);
}

// The face under the part being painted; the rest, children included, keeps
// what it shows.
void PaintFace(HWND dialog, const RECT& area)
{
    DialogPainter painter(dialog);
    if (!painter.Valid())
        return;
    painter.Fill(area, DialogColour::Face);
    painter.Present();
}

// Mouse input reaches the dialog window; the control under the pointer, or the
// one that got the button press while it is held, handles it.
bool RouteMouse(HWND dialog, DialogState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The macros keep the sign: while a control holds the capture, the pointer may be left of or
    // above the dialog.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    HWND target = state.capture;
    // A captured control that was destroyed meanwhile is dropped, and the pointer position decides
    // again.
    if (!target || !IsWindow(target)) {
        state.capture = nullptr;
        target = ChildWindowAt(dialog, point);
        // Over the bare face or a disabled control the message is not routed, and the dialog's own
        // procedure gets it.
        if (!target || target == dialog || !IsWindowEnabled(target))
            return false;
    }
    const POINT dialogOrigin = SurfaceOrigin(dialog);
    const POINT controlOrigin = SurfaceOrigin(target);
    // Both origins are on the same surface, so their difference is the control's place in the
    // dialog. For a control 40 pixels from the dialog's left edge, x = 50 becomes 10.
    const POINT local{point.x - (controlOrigin.x - dialogOrigin.x), point.y - (controlOrigin.y - dialogOrigin.y)};
    // The capture changes before the message is sent, because the control's handler may send
    // WM_COMMAND and so run program code that ends the dialog. The release still goes to the
    // control that got the press, as target is already chosen.
    if (message == WM_LBUTTONDOWN)
        state.capture = target;
    else if (message == WM_LBUTTONUP)
        state.capture = nullptr;
    SendMessageA(target, message, wParam, MAKELPARAM(local.x, local.y));
    return true;
}

// What a dialog does with a message its procedure returned FALSE for.
LRESULT DefaultDialogBehaviour(HWND dialog, DialogState& state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        // Closing is only a request: it arrives as the Cancel command, and the dialog stays until
        // its procedure calls EndDialog. The lParam is null when there is no Cancel button.
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased; the face is filled during WM_PAINT instead.
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        BeginPaint(dialog, &paint);
        PaintFace(dialog, paint.rcPaint);
        EndPaint(dialog, &paint);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            RestoreFocus(dialog, state);
        } else if (IsControlOf(dialog, GetFocus())) {
            // If the focus is not on a control of this dialog, the control saved earlier is kept.
            state.savedFocus = GetFocus();
        }
        return 0;
    case WM_SETFOCUS:
        // The dialog window does not keep the focus itself but hands it on to a control.
        RestoreFocus(dialog, state);
        return 0;
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_INITDIALOG:
        return 0;
    default:
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

// A message passes up to three stages: mouse routing to a control, the program's procedure, then
// DefaultDialogBehaviour if that procedure returned 0. Mouse input a control took goes no further.
LRESULT CALLBACK DialogWindowProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogState* state = StateOf(dialog);
    // There is no state while CreateWindowExA is still running, nor after Forget. WM_CLOSE is
    // swallowed then, since DefWindowProcA would destroy the window.
    if (!state)
        return message == WM_CLOSE ? 0 : DefWindowProcA(dialog, message, wParam, lParam);
    switch (message) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        if (RouteMouse(dialog, *state, message, wParam, lParam))
            return 0;
        break;
    case WM_NCDESTROY:
        // A handle is the address of its record, so a later window could get the same one; the
        // entry must not outlast this window.
        Forget(dialog);
        return 0;
    case WM_DESTROY:
        // Destroyed without EndDialog (the process is being terminated): the
        // modal loop may be waiting for input and must notice.
        if (!state->ended)
            PostMessageA(nullptr, WM_NULL, 0, 0);
        break;
    default:
        break;
    }
    if (state->procedure) {
        const INT_PTR handled = state->procedure(dialog, message, wParam, lParam);
        // For WM_INITDIALOG the value itself goes back, because DialogBoxParamA uses it to decide
        // whether to set the focus.
        if (handled)
            return message == WM_INITDIALOG ? handled : TRUE;
        // The procedure may have ended or destroyed the dialog.
        state = StateOf(dialog);
        if (!state)
            return 0;
    }
    return DefaultDialogBehaviour(dialog, *state, message, wParam, lParam);
}

// Keyboard input the dialog itself handles, before the message is dispatched:
// Enter, Escape and Tab; other keys go to the focused control. True when the
// message has been dealt with.
bool HandleDialogKey(HWND dialog, MSG& message)
{
    // Messages for other windows, and those without a window, go through the modal loop unchanged.
    if (message.hwnd != dialog && !IsControlOf(dialog, message.hwnd))
        return false;
    HWND focus = GetFocus();
    const bool focusInDialog = IsControlOf(dialog, focus);
    switch (message.message) {
    case WM_KEYDOWN:
        switch (message.wParam) {
        case VK_RETURN:
            // Enter clicks the focused push button. With the focus elsewhere it means IDOK, which
            // is sent even when the dialog has no such control.
            if (focusInDialog && IsPushButton(focus))
                SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(WindowId(focus)), 0),
                             reinterpret_cast<LPARAM>(focus));
            else
                SendMessageA(dialog, WM_COMMAND, IDOK, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
            // A key dealt with here never reaches TranslateMessage or the focused control.
            return true;
        case VK_ESCAPE:
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return true;
        case VK_TAB: {
            // The message does not carry the Shift state, so it comes from the host's last input
            // report.
            const bool backward = ReportedInput().modifiers.shift;
            if (HWND next = NextTabStop(dialog, focusInDialog ? focus : nullptr, backward))
                SetFocus(next);
            return true;
        }
        default:
            break;
        }
        [[fallthrough]];
    case WM_KEYUP:
    case WM_CHAR:
        // Changes the caller's message and returns false, so that the modal loop translates and
        // dispatches it to the focused control.
        if (focusInDialog)
            message.hwnd = focus;
        return false;
    default:
        return false;
    }
}

std::string ToUtf8(const std::u16string& text)
{
    return Utf16ToUtf8(reinterpret_cast<const WCHAR*>(text.data()), text.size());
}

void RegisterDialogClass()
{
    static const bool registered = [] {
        RegisterDialogControlClasses();
        RegisterInternalClass(DialogClassName, DialogWindowProc);
        return true;
    }();
    (void)registered;
}

// The owner a dialog gets: the top-level window of ours above `parent`.
HWND OwnerOf(HWND parent)
{
    // The owner is what the dialog disables, so it has to be the whole top-level window: disabling
    // just a child would leave the rest usable. A null parent, or a climb that ends on a window
    // not ours, gives a dialog without owner.
    HWND owner = parent;
    while (owner && IsOwnWindow(owner) && (WindowStyle(owner) & WS_CHILD))
        owner = GetParent(owner);
    return owner && IsOwnWindow(owner) ? owner : nullptr;
}

// Stops at the first control that cannot be made. Those already created stay with the dialog,
// which the caller then destroys.
bool CreateControls(HWND dialog, const DialogTemplate& dialogTemplate, DialogFont& font)
{
    for (const DialogItemTemplate& item : dialogTemplate.items) {
        std::string className;
        if (item.className.isOrdinal) {
            const char* name = PredefinedClassName(item.className.ordinal);
            if (!name)
                return false;
            className = name;
        } else {
            className = ToUtf8(item.className.text);
        }
        // An ordinal here is a resource id, not a caption, so the control starts without text.
        const std::string text = item.text.isOrdinal ? std::string() : ToUtf8(item.text.text);
        const int left = font.ToPixelsX(item.x);
        const int top = font.ToPixelsY(item.y);
        // Sizes are converted apart from positions, so equal controls stay equal wherever they
        // stand. With a vertical base unit of 13, y 7 and height 7 give top 11 and bottom 22,
        // while converting 14 at once would give 23.
        const RECT rect{left, top, left + font.ToPixelsX(item.width), top + font.ToPixelsY(item.height)};
        void* creationData = item.creationData.empty() ? nullptr : const_cast<unsigned char*>(item.creationData.data());
        HWND control = CreateChildWindow(dialog, className.c_str(), text.c_str(), item.style | WS_CHILD, rect, item.id,
                                         creationData);
        if (!control)
            return false;
        SetControlFont(control, &font);
        if (item.text.isOrdinal && (item.style & SS_TYPEMASK) == SS_ICON && className == "Static")
            SetStaticIcon(control, item.text.ordinal);
    }
    return true;
}

} // namespace

} // namespace platform

using namespace platform;

// Creates the window hidden, adds the controls, disables the owner, sends WM_INITDIALOG, and then
// runs its own message loop until EndDialog, WM_QUIT or the loss of the window. Anything that
// fails before the loop gives -1.
INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND parent, DLGPROC dialogProc,
                               LPARAM initParam)
{
    if (!IsProgramModule(instance))
        return -1;
    const ResourceBytes bytes = FindResourceBytes(RT_DIALOG, templateName);
    DialogTemplate dialogTemplate;
    if (!bytes.data || !ParseDialogTemplate(bytes.data, bytes.size, dialogTemplate))
        return -1;
    if (!host::EnsureVideo())
        return -1;
    RegisterDialogClass();

    const bool hasFont = (dialogTemplate.style & DS_SETFONT) != 0;
    DialogFont* font = DialogFont::Find(hasFont ? ToUtf8(dialogTemplate.faceName) : std::string(),
                                        hasFont ? dialogTemplate.pointSize : DefaultPointSize, DisplayDpi());
    if (!font)
        return -1;

    DialogState state;
    state.font = font;
    state.owner = OwnerOf(parent);

    // The template's position counts from the owner's client area, else from the screen.
    int x = font->ToPixelsX(dialogTemplate.x);
    int y = font->ToPixelsY(dialogTemplate.y);
    // With the owner's client area at (200, 150) on the screen, a template position of (20, 30)
    // pixels becomes (220, 180).
    if (state.owner) {
        RECT ownerRect{};
        GetWindowRect(state.owner, &ownerRect);
        x += ownerRect.left;
        y += ownerRect.top;
    }
    const int width = font->ToPixelsX(dialogTemplate.width);
    const int height = font->ToPixelsY(dialogTemplate.height);
    // Without WS_VISIBLE nothing shows until WM_INITDIALOG has filled the controls; the template's
    // own bit is looked at again afterwards. Without WS_CHILD the dialog is a top-level window,
    // and state.owner becomes its owner instead of its parent.
    const DWORD style = dialogTemplate.style & ~static_cast<DWORD>(WS_VISIBLE | WS_CHILD);
    const std::string caption = ToUtf8(dialogTemplate.caption);

    HWND dialog = CreateWindowExA(dialogTemplate.exStyle, DialogClassName, caption.c_str(), style, x, y, width, height,
                                  state.owner, nullptr, instance, nullptr);
    if (!dialog)
        return -1;
    // Entered before the controls are made, so that messages they cause in the dialog find its
    // state.
    Dialogs().emplace_back(dialog, &state);
    if (!CreateControls(dialog, dialogTemplate, *font)) {
        // The owner has not been disabled yet, so there is nothing else to undo.
        DestroyWindow(dialog);
        Forget(dialog);
        return -1;
    }

    // An owner that was already disabled, say by another dialog, is left for whoever disabled it
    // to enable again.
    if (state.owner && IsWindowEnabled(state.owner)) {
        EnableWindow(state.owner, FALSE);
        state.ownerDisabled = true;
    }

    state.procedure = dialogProc;
    HWND firstStop = NextTabStop(dialog, nullptr, false);
    const LRESULT setFocus = SendMessageA(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstStop), initParam);
    // A procedure that returned 0 has placed the focus itself. The window check covers a handler
    // that destroyed the control or the dialog.
    if (setFocus && firstStop && IsWindow(firstStop))
        SetFocus(firstStop);
    // A dialog ended during WM_INITDIALOG is never shown. One whose template lacks WS_VISIBLE runs
    // hidden until the program shows it.
    if (!state.ended && IsWindow(dialog) && (dialogTemplate.style & WS_VISIBLE))
        ShowWindow(dialog, SW_SHOW);

    bool quit = false;
    bool failed = false;
    int quitCode = 0;
    // Tested again after each message, since a handler may have ended or destroyed the dialog.
    while (!state.ended && IsWindow(dialog)) {
        MSG message{};
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            // WM_QUIT is meant for the outer loop as well. It is only noted here and posted again
            // once the dialog is gone.
            quit = true;
            quitCode = static_cast<int>(message.wParam);
            break;
        }
        if (got == -1) {
            failed = true;
            break;
        }
        if (HandleDialogKey(dialog, message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }

    // The owner comes back before the dialog goes, so that it gets the activation.
    if (state.ownerDisabled && IsWindow(state.owner))
        EnableWindow(state.owner, TRUE);
    // A dialog destroyed from outside, or ended by WM_QUIT, gives 0.
    const INT_PTR result = state.ended ? state.result : (failed ? -1 : 0);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    // state is about to leave scope, so its entry must go even if WM_NCDESTROY did not remove it.
    Forget(dialog);
    if (state.owner && IsWindow(state.owner))
        SetForegroundWindow(state.owner);
    if (quit)
        PostQuitMessage(quitCode);
    return result;
}

// Only marks the dialog as ended and hides it. The window is destroyed by DialogBoxParamA, so the
// calling procedure can go on using the handle until it returns.
BOOL WINAPI EndDialog(HWND dialog, INT_PTR result)
{
    DialogState* state = StateOf(dialog);
    if (!state)
        return FALSE;
    state->ended = true;
    state->result = result;
    // The owner is enabled before the dialog is hidden, because activation passes only to an
    // enabled owner.
    if (state->ownerDisabled && IsWindow(state->owner)) {
        EnableWindow(state->owner, TRUE);
        // Keeps DialogBoxParamA from enabling the owner a second time.
        state->ownerDisabled = false;
    }
    ShowWindow(dialog, SW_HIDE);
    // Wakes the modal loop, which may be waiting for input.
    PostMessageA(dialog, WM_NULL, 0, 0);
    return TRUE;
}

HWND WINAPI GetDlgItem(HWND dialog, int id)
{
    if (!IsOwnWindow(dialog))
        return nullptr;
    // Identifiers are compared as 16-bit values, so -1 finds a control with id 0xFFFF. Of several
    // with the same id, the one created first is returned.
    for (HWND child : ChildrenOf(dialog))
        if ((WindowStyle(child) & WS_CHILD) && static_cast<WORD>(WindowId(child)) == static_cast<WORD>(id))
            return child;
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND window)
{
    if (!IsOwnWindow(window) || !(WindowStyle(window) & WS_CHILD))
        return 0;
    return WindowId(window);
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    // The longest result, "-2147483648", takes 11 characters and the terminator.
    char text[16];
    // The value 0xFFFFFFFF is written as "-1" when signed and as "4294967295" otherwise.
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetWindowTextA(control, text);
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    // Set to FALSE first, so that each early return of 0 below reads as a failure and not as the
    // number 0.
    if (translated)
        *translated = FALSE;
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return 0;
    char text[64];
    const int length = GetWindowTextA(control, text, sizeof text);
    const char* at = text;
    const char* end = text + std::max(0, length);
    while (at < end && *at == ' ')
        ++at;
    bool negative = false;
    // For an unsigned read the minus sign is left in place and fails the digit test below.
    if (at < end && *at == '-' && isSigned) {
        negative = true;
        ++at;
    }
    if (at == end || !std::isdigit(static_cast<unsigned char>(*at)))
        return 0;
    unsigned long long value = 0;
    while (at < end && std::isdigit(static_cast<unsigned char>(*at))) {
        value = value * 10 + static_cast<unsigned>(*at - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however many digits
        // follow. The signed limit is 2147483647, or 2147483648 after a minus sign.
        if (value > (isSigned ? static_cast<unsigned long long>(INT_MAX) + (negative ? 1 : 0) : UINT_MAX))
            return 0;
        ++at;
    }
    while (at < end && *at == ' ')
        ++at;
    // Only spaces may follow the digits: "12 " gives 12, while "12a" fails.
    if (at != end)
        return 0;
    if (translated)
        *translated = TRUE;
    // Negated in 64 bits, as 2147483648 does not fit an int. For "-5" the caller gets 0xFFFFFFFB,
    // which is -5 when cast to int.
    if (negative)
        return static_cast<UINT>(-static_cast<long long>(value));
    return static_cast<UINT>(value);
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int maxCount)
{
    // Ends the buffer before the lookup, so a missing control leaves an empty string and not the
    // old contents.
    if (text && maxCount > 0)
        text[0] = '\0';
    HWND control = GetDlgItem(dialog, id);
    if (!control || !text || maxCount <= 0)
        return 0;
    return static_cast<UINT>(GetWindowTextA(control, text, maxCount));
}

INT_PTR WINAPI DialogBoxParamW(HINSTANCE instance, LPCWSTR templateName, HWND parent, DLGPROC dialogProc,
                               LPARAM initParam)
{
    // The layer is UTF-8 throughout and takes the template's texts as Unicode
    // either way, so the wide call is the narrow one with the name converted.
    if (platform::IsIntegerName(templateName))
        return DialogBoxParamA(instance, reinterpret_cast<LPCSTR>(templateName), parent, dialogProc, initParam);
    std::size_t length = 0;
    while (templateName[length])
        ++length;
    // The converted name has to live through the call, which returns only when the dialog is over.
    const std::string name = platform::Utf16ToUtf8(templateName, length);
    return DialogBoxParamA(instance, name.c_str(), parent, dialogProc, initParam);
}
