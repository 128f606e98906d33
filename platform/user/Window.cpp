// SPDX-License-Identifier: MIT

// Windows: the records behind HWNDs, creation and destruction, the window
// tree, text and identifiers, and FindWindowA.

#include "PeerWindows.h"
#include "WindowInternal.h"
#include "WindowRecord.h"

#include "platform/host/Host.h"
#include "platform/kernel/IntegerName.h"
#include "platform/kernel/Resources.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <unordered_set>

namespace platform {
namespace {

// The tables of this layer are never destroyed, so that static objects of the
// program may still call it while the process exits.
// Live records in creation order, and a set for checking handles.
std::vector<Window*>& WindowList()
{
    static auto* windows = new std::vector<Window*>();
    return *windows;
}
// Membership here is what makes a handle valid. The set and the list must change together:
// CreateWindowExA adds a record to both, FinishDestruction takes it out of both.
std::unordered_set<Window*>& WindowSet()
{
    static auto* windows = new std::unordered_set<Window*>();
    return *windows;
}
// Records that have left the tables but may still be in use by a caller further up the stack.
// CollectDestroyedWindows frees them.
std::vector<Window*>& Graveyard()
{
    static auto* windows = new std::vector<Window*>();
    return *windows;
}

// How many window procedures are on the stack at this moment, nested calls included. While it is
// not zero the graveyard must not be emptied.
int procedureDepth = 0;

// Both values travel as two 16-bit halves: 640 by 480 is sent as 0x01E00280, width in the low
// half. The WM_SIZE handler may destroy the window, hence the check before WM_MOVE.
void SendSizeAndMove(Window* window)
{
    HWND handle = HandleOf(window);
    SendMessageA(handle, WM_SIZE, 0, MAKELPARAM(window->Width(), window->Height()));
    if (IsWindow(handle))
        SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
}

// The last steps of destruction, children first: WM_NCDESTROY, then the
// record leaves every table. The memory waits in the graveyard.
void FinishDestruction(Window* window)
{
    // A copy, because each child's own FinishDestruction erases its handle from this window's list
    // while the loop runs.
    std::vector<HWND> children = window->children;
    for (HWND child : children) {
        Window* record = FindWindowRecord(child);
        if (record && record->IsChild())
            FinishDestruction(record);
    }
    HWND handle = HandleOf(window);
    // Sent while the record is still in the tables, so the procedure can use its handle one last
    // time.
    CallProcedure(window, WM_NCDESTROY, 0, 0);
    WithdrawWindow(handle);
    ForgetWindowMessages(handle);
    ForgetFocusAndActivation(handle);
    // A foreign parent has no record, so the lookup gives null and there is no child list to tidy.
    if (Window* parent = FindWindowRecord(window->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    }
    if (window->hostWindow) {
        ForgetHostFocus(window->hostWindow);
        host::DestroyHostWindow(window->hostWindow);
        window->hostWindow = nullptr;
    }
    WindowSet().erase(window);
    auto& list = WindowList();
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
    Graveyard().push_back(window);
}

// Runs from parent to children, the reverse of FinishDestruction. The flag is set before the
// message, so a handler that calls DestroyWindow on the same window gets FALSE instead of starting
// over, and FindWindowA already skips it.
void SendDestroy(Window* window)
{
    window->destroying = true;
    CallProcedure(window, WM_DESTROY, 0, 0);
    std::vector<HWND> children = window->children;
    for (HWND child : children) {
        Window* record = FindWindowRecord(child);
        if (record && record->IsChild() && !record->destroying)
            SendDestroy(record);
    }
}

host::HostWindow* CreateHostWindowFor(Window* window, bool fullScreen)
{
    host::HostWindowOptions options;
    // WS_CAPTION is two bits, one of them WS_BORDER, so the whole mask is compared. A window with
    // WS_BORDER alone still counts as borderless.
    options.borderless = (window->style & WS_CAPTION) != WS_CAPTION;
    options.fullScreen = fullScreen;
    options.topmost = (window->exStyle & WS_EX_TOPMOST) != 0;
    options.utility = (window->exStyle & WS_EX_TOOLWINDOW) != 0;
    return host::CreateHostWindow(window->text.c_str(), window->rect, options);
}

} // namespace

// The handle is the record's address, but it is used purely as a key until the set confirms it. A
// stale or foreign value therefore gives null without being dereferenced.
Window* FindWindowRecord(HWND handle)
{
    if (!handle)
        return nullptr;
    auto* window = reinterpret_cast<Window*>(handle);
    return WindowSet().count(window) ? window : nullptr;
}

const std::vector<Window*>& AllWindows() { return WindowList(); }

Window* WindowOfHost(const host::HostWindow* hostWindow)
{
    // Child windows usually have no host window, so a null argument would otherwise match the
    // first of them.
    if (!hostWindow)
        return nullptr;
    for (Window* window : WindowList()) {
        if (window->hostWindow == hostWindow)
            return window;
    }
    return nullptr;
}

// The depth count keeps the record's memory alive if the procedure destroys its own window. A null
// record or a missing procedure answers 0.
LRESULT CallProcedure(Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window || !window->procedure)
        return 0;
    ++procedureDepth;
    LRESULT result = window->procedure(HandleOf(window), message, wParam, lParam);
    --procedureDepth;
    return result;
}

// Does nothing while a procedure is running. If a handler at depth 1 destroys its window, the
// record stays readable until a call made after that handler has returned.
void CollectDestroyedWindows()
{
    if (procedureDepth != 0)
        return;
    for (Window* window : Graveyard())
        delete window;
    Graveyard().clear();
}

// Destroys our windows whose foreign parent has disappeared. The handles are gathered first
// because DestroyWindow changes the list being walked; one that went along with an earlier window
// is simply refused.
void CheckForeignParents()
{
    std::vector<HWND> gone;
    for (Window* window : WindowList()) {
        if (window->foreignParent && !window->destroying && !host::ForeignWindowExists(window->foreignParent))
            gone.push_back(HandleOf(window));
    }
    for (HWND handle : gone)
        DestroyWindow(handle);
}

// A child of a foreign window counts as top-level here, since no record of ours would take it
// down. Destroying one window may also destroy those it owns, so each handle is checked again
// before its turn.
void DestroyTopLevelWindows()
{
    std::vector<HWND> windows;
    for (Window* window : WindowList()) {
        if (!window->IsChild() || window->foreignParent)
            windows.push_back(HandleOf(window));
    }
    for (HWND handle : windows) {
        if (IsWindow(handle))
            DestroyWindow(handle);
    }
}

// Reads a handle as an X11 id, or gives 0 when it cannot be one. Our own records are ruled out
// because their addresses could fall in the same range. Whether the window exists is a separate
// question for ForeignWindowExists.
unsigned long ForeignWindowId(HWND window)
{
    auto value = reinterpret_cast<std::uintptr_t>(window);
    // X11 resource ids have 29 bits.
    if (value == 0 || value > 0x1FFFFFFFu || FindWindowRecord(window))
        return 0;
    return static_cast<unsigned long>(value);
}

// The rectangle's edges become a position and a size: {10, 20, 110, 50} gives x 10, y 20, width
// 100, height 30. The id travels in the menu argument, where CreateWindowExA reads it back for
// children.
HWND CreateChildWindow(HWND parent, const char* className, const char* text, DWORD style, const RECT& rect, int id,
                       void* param)
{
    return CreateWindowExA(0, className, text, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                           param);
}

bool IsOwnWindow(HWND window) { return FindWindowRecord(window) != nullptr; }

// A record's list also holds the top-level windows it owns, so these are filtered out. The result
// is in creation order, and empty for a handle that is not ours.
std::vector<HWND> ChildrenOf(HWND handle)
{
    std::vector<HWND> children;
    if (Window* window = FindWindowRecord(handle)) {
        for (HWND child : window->children) {
            Window* record = FindWindowRecord(child);
            if (record && record->IsChild())
                children.push_back(child);
        }
    }
    return children;
}

// The point is relative to the parent and is shifted at each level: (50, 40) over a child at (30,
// 10) is looked up inside it as (20, 30). Where no visible child is hit, the parent itself is the
// answer.
HWND ChildWindowAt(HWND parent, POINT point)
{
    Window* window = FindWindowRecord(parent);
    if (!window)
        return nullptr;
    // Later children lie on top of earlier ones.
    for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
        Window* child = FindWindowRecord(*it);
        if (!child || !child->IsChild() || !child->visible)
            continue;
        if (PtInRect(&child->rect, point))
            return ChildWindowAt(*it, POINT{point.x - child->rect.left, point.y - child->rect.top});
    }
    return parent;
}

DWORD WindowStyle(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    return window ? window->style : 0;
}

int WindowId(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    return window ? window->id : 0;
}

} // namespace platform

using platform::FindWindowRecord;
using platform::HandleOf;
using platform::Window;

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    const platform::WindowClass* windowClass = className ? platform::FindClass(className) : nullptr;
    if (!windowClass)
        return nullptr;
    bool child = (style & WS_CHILD) != 0;
    Window* parentRecord = FindWindowRecord(parent);
    unsigned long foreignParent = 0;
    // A parent without a record is accepted only as an existing foreign window, and only for a
    // WS_CHILD window. A top-level window cannot be owned by a foreign one.
    if (parent && !parentRecord) {
        foreignParent = platform::ForeignWindowId(parent);
        if (!foreignParent || !child || !platform::host::ForeignWindowExists(foreignParent))
            return nullptr;
    }
    if (child && !parent)
        return nullptr;

    // Until it is released below, the record belongs to this function and is in no table, so the
    // early returns free it with nothing to undo.
    auto window = std::make_unique<Window>();
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    // The visible bit is held back until the window is really shown at the end. That step, and the
    // CREATESTRUCTA, use the caller's unchanged style.
    window->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    window->exStyle = exStyle;
    window->parent = parent;
    window->foreignParent = foreignParent;
    window->id = child ? static_cast<int>(reinterpret_cast<INT_PTR>(menu)) : 0;
    window->text = windowName ? windowName : "";
    window->enabled = (style & WS_DISABLED) == 0;

    bool fullScreen = false;
    if (foreignParent) {
        // The child covers the foreign window entirely and draws into it.
        RECT client{}, screen{};
        if (!platform::host::ForeignWindowGeometry(foreignParent, client, screen) || !platform::host::EnsureVideo())
            return nullptr;
        window->rect = client;
        if (platform::host::HostsForeignWindows())
            window->hostWindow = platform::host::AdoptForeignWindow(foreignParent);
        else
            window->hostWindow = platform::CreateHostWindowFor(window.get(), false);
        if (!window->hostWindow)
            return nullptr;
    } else if (child) {
        if (!parentRecord)
            return nullptr;
        // CW_USEDEFAULT in the width decides for the height too, as x does for y. A child then
        // gets zero size or the parent's origin, whereas a top-level window gets 640 by 480 or a
        // centred place.
        if (width == CW_USEDEFAULT)
            width = height = 0;
        if (x == CW_USEDEFAULT)
            x = y = 0;
        window->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    } else {
        if (!platform::host::EnsureVideo())
            return nullptr;
        int screenWidth = 0, screenHeight = 0;
        platform::host::ScreenSize(screenWidth, screenHeight);
        if (width == CW_USEDEFAULT) {
            width = 640;
            height = 480;
        }
        if (x == CW_USEDEFAULT) {
            // On a 1920 by 1080 screen, a 640 by 480 window lands at (640, 300). One larger than
            // the screen starts at 0, so its top left corner stays in view.
            x = std::max(0, (screenWidth - width) / 2);
            y = std::max(0, (screenHeight - height) / 2);
        }
        window->rect = RECT{x, y, x + std::max(1, width), y + std::max(1, height)};
        // A pop-up covering the primary screen, or the whole virtual screen, is
        // full screen; over several displays the host spans them all.
        const RECT virtualScreen = platform::host::VirtualScreenBounds();
        const bool coversPrimary = x <= 0 && y <= 0 && x + width >= screenWidth && y + height >= screenHeight;
        const bool coversVirtual = x <= virtualScreen.left && y <= virtualScreen.top &&
                                   x + width >= virtualScreen.right && y + height >= virtualScreen.bottom;
        // With two 1920 by 1080 screens side by side, a pop-up filling the left, primary one is
        // full screen, as is one spanning both. A pop-up filling just the right one is not,
        // because its x of 1920 fails both tests.
        fullScreen = (style & WS_POPUP) && (coversPrimary || coversVirtual);
        window->hostWindow = platform::CreateHostWindowFor(window.get(), fullScreen);
        if (!window->hostWindow)
            return nullptr;
        platform::host::TagWindowClass(window->hostWindow, windowClass->name.c_str());
    }

    // From here the tables own the record, and failures must go through DestroyWindow. It is
    // registered before the first message so that handlers can already use the handle.
    Window* record = window.release();
    HWND handle = HandleOf(record);
    platform::WindowSet().insert(record);
    platform::WindowList().push_back(record);
    if (parentRecord)
        parentRecord->children.push_back(handle);

    CREATESTRUCTA create{};
    create.lpCreateParams = param;
    create.hInstance = instance;
    create.hMenu = menu;
    create.hwndParent = parent;
    create.cx = record->Width();
    create.cy = record->Height();
    create.x = record->rect.left;
    create.y = record->rect.top;
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    // A handler may refuse with 0 or destroy the window itself. In the second case the handle is
    // no longer valid, and the next test returns null without destroying it twice.
    if (!SendMessageA(handle, WM_NCCREATE, 0, createParam) && IsWindow(handle)) {
        DestroyWindow(handle);
        return nullptr;
    }
    if (!IsWindow(handle) || SendMessageA(handle, WM_CREATE, 0, createParam) == -1) {
        if (IsWindow(handle))
            DestroyWindow(handle);
        return nullptr;
    }
    if (!IsWindow(handle))
        return nullptr;
    platform::SendSizeAndMove(record);
    if (IsWindow(handle) && (style & WS_VISIBLE))
        platform::ShowRecord(record, true, !child);
    // Where no class property of the host's marks the window, other processes
    // find it by its socket.
    if (IsWindow(handle) && !child && !platform::host::HostsForeignWindows() && !platform::host::VideoIsHeadless())
        platform::AnnounceWindow(handle, windowClass->name.c_str());
    return IsWindow(handle) ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    if (!window || window->destroying)
        return FALSE;
    // A shown child is hidden first (WM_SHOWWINDOW, the focus to its parent);
    // an active top-level window passes activation on.
    if (window->IsChild() && window->visible && !window->hostWindow)
        platform::ShowRecord(window, false, false);
    else if (window->active)
        platform::ActivateOtherWindow(window);
    // Hiding or passing on activation can run handlers that destroy this window. If it is gone the
    // job is done and the answer is TRUE; if its destruction is still under way further up the
    // stack, FALSE.
    if (!IsWindow(handle) || window->destroying)
        return IsWindow(handle) ? FALSE : TRUE;
    // Owned top-level windows go before their owner.
    std::vector<HWND> owned;
    // Collected first, because each owned window removes itself from this list as it is destroyed.
    for (HWND other : window->children) {
        Window* record = FindWindowRecord(other);
        if (record && !record->IsChild())
            owned.push_back(other);
    }
    for (HWND other : owned)
        DestroyWindow(other);
    if (window->visible && window->hostWindow)
        platform::host::ShowHostWindow(window->hostWindow, false);
    platform::SendDestroy(window);
    if (FindWindowRecord(handle))
        platform::FinishDestruction(window);
    return TRUE;
}

// Three kinds of handle count: our own records, peer handles, and X11 ids of foreign windows. The
// cheap table lookup comes first, as the other two must ask outside the process.
BOOL WINAPI IsWindow(HWND handle)
{
    if (FindWindowRecord(handle))
        return TRUE;
    if (platform::IsPeerWindow(handle))
        return platform::PeerWindowAlive(handle) ? TRUE : FALSE;
    unsigned long xid = platform::ForeignWindowId(handle);
    return xid && platform::host::ForeignWindowExists(xid) ? TRUE : FALSE;
}

HWND WINAPI GetParent(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    if (!window)
        return nullptr;
    // A window that is neither a child nor a pop-up answers null even when it was created with an
    // owner.
    if (window->IsChild() || (window->style & WS_POPUP))
        return window->parent;
    return nullptr;
}

HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName)
{
    for (Window* window : platform::WindowList()) {
        if (window->IsChild() || window->destroying)
            continue;
        // A class may be given as an atom packed into the pointer, which must not be read as text.
        // The integer test therefore comes before strcasecmp. A null class or title matches
        // everything.
        if (className && !platform::IsIntegerName(className) &&
            strcasecmp(window->windowClass->name.c_str(), className) != 0)
            continue;
        if (className && platform::IsIntegerName(className) &&
            window->windowClass->atom != static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className)))
            continue;
        if (windowName && strcasecmp(window->text.c_str(), windowName) != 0)
            continue;
        return HandleOf(window);
    }
    // A window of another of our processes (a saver already running).
    if (className && !platform::IsIntegerName(className) && !windowName) {
        // The X11 id itself serves as the handle, which IsWindow later recognises through
        // ForeignWindowId.
        if (unsigned long xid = platform::host::FindForeignWindowByClass(className))
            return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(xid));
        // A display of the process's own (a lock screen's background, SDL's
        // headless drivers) shows no window of another process.
        if (platform::host::VideoIsHeadless())
            return nullptr;
        if (HWND peer = platform::FindPeerWindow(className))
            return peer;
    }
    return nullptr;
}

BOOL WINAPI SetWindowTextA(HWND handle, LPCSTR text)
{
    if (!FindWindowRecord(handle))
        return FALSE;
    return SendMessageA(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

int WINAPI GetWindowTextA(HWND handle, LPSTR text, int maxCount)
{
    if (!text || maxCount <= 0)
        return 0;
    text[0] = '\0';
    if (!FindWindowRecord(handle))
        return 0;
    return static_cast<int>(
        SendMessageA(handle, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

// maxCount includes the terminator, and the cut is made after widening. "Zürich" is 7 bytes in
// UTF-8 but 6 units in UTF-16; with maxCount 4 the caller gets "Zür" and a return value of 3.
int WINAPI GetWindowTextW(HWND handle, LPWSTR text, int maxCount)
{
    if (!text || maxCount <= 0)
        return 0;
    text[0] = 0;
    if (!FindWindowRecord(handle))
        return 0;
    // The layer keeps texts in UTF-8: the A text, widened.
    const auto length = SendMessageA(handle, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0 || !IsWindow(handle))
        return 0;
    std::string narrow(static_cast<std::size_t>(length) + 1, '\0');
    const auto got = SendMessageA(handle, WM_GETTEXT, narrow.size(), reinterpret_cast<LPARAM>(narrow.data()));
    // The procedure's answer is clamped between 0 and the length announced before, so an odd reply
    // cannot stretch the string.
    narrow.resize(static_cast<std::size_t>(std::max<LRESULT>(0, std::min<LRESULT>(got, length))));
    const std::u16string wide = platform::Utf8ToUtf16(narrow);
    const std::size_t count = std::min(wide.size(), static_cast<std::size_t>(maxCount) - 1);
    std::copy(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(count), text);
    text[count] = 0;
    return static_cast<int>(count);
}

HWND WINAPI GetWindow(HWND handle, UINT command)
{
    Window* window = FindWindowRecord(handle);
    if (!window)
        return nullptr;
    switch (command) {
    case GW_CHILD: {
        const std::vector<HWND> children = platform::ChildrenOf(handle);
        return children.empty() ? nullptr : children.front();
    }
    case GW_HWNDNEXT: {
        if (!window->IsChild())
            return nullptr;
        // Siblings follow in creation order and the last has no next. Under a foreign parent the
        // list is empty, so the answer is null there too.
        const std::vector<HWND> siblings = platform::ChildrenOf(window->parent);
        auto at = std::find(siblings.begin(), siblings.end(), handle);
        return at == siblings.end() || at + 1 == siblings.end() ? nullptr : *(at + 1);
    }
    default:
        return nullptr;
    }
}

WORD WINAPI GetWindowWord(HWND handle, int index)
{
    Window* window = FindWindowRecord(handle);
    if (!window || index != GWW_ID)
        return 0;
    // Only the low 16 bits of the id survive: 70000 comes back as 4464. WindowId returns the full
    // value.
    return static_cast<WORD>(window->id);
}
