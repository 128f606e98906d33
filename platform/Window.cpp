// Window classes and windows: creation and destruction, the default window
// procedure, geometry, visibility, activation and focus.

#include "Display.h"
#include "WindowInternal.h"
#include "WindowRecord.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <strings.h>
#include <unordered_set>

namespace platform {
namespace {

// The tables of this layer are never destroyed, so that static objects of the
// program may still call it while the process exits.
std::deque<WindowClass>& Classes()
{
    // A deque is needed here: push_back leaves existing elements where they are, so the
    // WindowClass pointer that CreateWindowExA stores in each record stays valid when more classes
    // are registered.
    static auto* classes = new std::deque<WindowClass>();
    return *classes;
}

// Live records in creation order, and a set for checking handles.
std::vector<Window*>& WindowList()
{
    static auto* windows = new std::vector<Window*>();
    return *windows;
}
std::unordered_set<Window*>& WindowSet()
{
    static auto* windows = new std::unordered_set<Window*>();
    return *windows;
}
// Records that have left every table but whose memory may still be in use by a caller further up
// the stack, such as ShowRecord after a handler destroyed the window. CollectDestroyedWindows
// frees them.
std::vector<Window*>& Graveyard()
{
    static auto* windows = new std::vector<Window*>();
    return *windows;
}

// Number of CallProcedure calls now in progress. Destroyed records may be freed only while it is
// zero.
int procedureDepth = 0;
HWND focusWindow = nullptr;
HWND activeWindow = nullptr;
ATOM nextAtom = 0xC000;

// Finds a class by atom or by name, ignoring case. IS_INTRESOURCE must be tested first, because an
// atom passed in the name argument is a small number and not a string that strcasecmp could read.
const WindowClass* FindClass(LPCSTR name)
{
    for (const WindowClass& windowClass : Classes()) {
        if (IS_INTRESOURCE(name) ? windowClass.atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))
                                 : strcasecmp(windowClass.name.c_str(), name) == 0)
            return &windowClass;
    }
    return nullptr;
}

// The client origin of a window in its surface owner's client coordinates.
POINT OriginInSurface(const Window* window)
{
    POINT origin{0, 0};
    // The walk adds each child's offset and stops at the window that has its own SDL window, whose
    // position is not added. A child at (10, 20) in a panel at (100, 50) of a top-level window
    // gives (110, 70); the surface owner itself gives (0, 0).
    while (window && window->IsChild() && !window->sdlWindow) {
        origin.x += window->rect.left;
        origin.y += window->rect.top;
        window = FindWindowRecord(window->parent);
    }
    return origin;
}

// Walks up from the handle to the ancestor. A window counts as its own descendant, and the walk
// ends at the first window that is not a child, so an owned popup does not count as a descendant
// of its owner.
bool IsDescendant(const Window* ancestor, HWND handle)
{
    for (Window* window = FindWindowRecord(handle); window; window = FindWindowRecord(window->parent)) {
        if (window == ancestor)
            return true;
        if (!window->IsChild())
            break;
    }
    return false;
}

// Windows with a foreign parent are left out, since their place follows the foreign window and not
// the record's rect.
void SetSdlPosition(Window* window)
{
    if (window->sdlWindow && !window->foreignParent)
        SDL_SetWindowPosition(window->sdlWindow, window->rect.left, window->rect.top);
}

void SendSizeAndMove(Window* window)
{
    HWND handle = HandleOf(window);
    SendMessageA(handle, WM_SIZE, 0, MAKELPARAM(window->Width(), window->Height()));
    // The WM_SIZE handler may destroy the window, so the handle is checked again before the next
    // message.
    if (IsWindow(handle))
        SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
}

// Marks the whole client area of a window and of all its child windows for painting. Owned
// top-level windows also stand in the children list but are skipped, because they do not draw into
// this window's surface.
void InvalidateTree(Window* window, bool erase)
{
    window->needsPaint = true;
    // An erase that was asked for earlier and not yet done must survive a later invalidation
    // without erase.
    window->needsErase = window->needsErase || erase;
    window->updateRect = RECT{0, 0, window->Width(), window->Height()};
    for (HWND child : window->children) {
        Window* record = FindWindowRecord(child);
        if (record && record->IsChild())
            InvalidateTree(record, erase);
    }
}

// Changes visibility in the record, the style bits and the SDL window together, and returns the
// previous visibility. If the state already matches, nothing is sent and the window is not
// activated either.
bool ShowRecord(Window* window, bool show, bool activate)
{
    bool wasVisible = window->visible;
    if (show == wasVisible)
        return wasVisible;
    HWND handle = HandleOf(window);
    window->visible = show;
    if (show)
        window->style |= WS_VISIBLE;
    else
        window->style &= ~static_cast<DWORD>(WS_VISIBLE);
    SendMessageA(handle, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, and then its SDL window is gone as
    // well.
    if (!IsWindow(handle))
        return wasVisible;
    if (window->sdlWindow && !window->foreignParent) {
        if (show)
            SDL_ShowWindow(window->sdlWindow);
        else
            SDL_HideWindow(window->sdlWindow);
    }
    if (show) {
        InvalidateTree(window, true);
        // Only enabled top-level windows can become active; a child that is shown leaves the
        // activation as it is.
        if (activate && !window->IsChild() && window->enabled)
            ActivateWindow(window, true);
    } else if (window->active) {
        ActivateWindow(window, false);
    }
    return wasVisible;
}

// The last steps of destruction, children first: WM_NCDESTROY, then the
// record leaves every table. The memory waits in the graveyard.
void FinishDestruction(Window* window)
{
    // A copy is needed because each nested call erases its own handle from this window's children
    // list.
    std::vector<HWND> children = window->children;
    for (HWND child : children) {
        Window* record = FindWindowRecord(child);
        if (record && record->IsChild())
            FinishDestruction(record);
    }
    HWND handle = HandleOf(window);
    // WM_NCDESTROY goes out while the record is still in the tables, so the procedure can still
    // use the handle and reach its data. The steps after it take the handle out of use.
    CallProcedure(window, WM_NCDESTROY, 0, 0);
    ForgetWindowMessages(handle);
    if (focusWindow == handle)
        focusWindow = nullptr;
    if (activeWindow == handle)
        activeWindow = nullptr;
    // The parent is missing for windows without one and for those inside a foreign window; then
    // there is no list to clean.
    if (Window* parent = FindWindowRecord(window->parent)) {
        auto& siblings = parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), handle), siblings.end());
    }
    if (window->sdlWindow) {
        SDL_DestroyWindow(window->sdlWindow);
        window->sdlWindow = nullptr;
    }
    // From here on FindWindowRecord returns null for the handle, which is how callers with a saved
    // handle notice the destruction.
    WindowSet().erase(window);
    auto& list = WindowList();
    list.erase(std::remove(list.begin(), list.end(), window), list.end());
    Graveyard().push_back(window);
}

// Sends WM_DESTROY to the parent before its children, the reverse of the order in
// FinishDestruction. All records remain valid during this pass, so a handler can still talk to its
// child windows.
void SendDestroy(Window* window)
{
    HWND handle = HandleOf(window);
    // Set before the message, so that a DestroyWindow call from inside the WM_DESTROY handler
    // returns at once and does not start a second destruction.
    window->destroying = true;
    CallProcedure(window, WM_DESTROY, 0, 0);
    // The list is copied after the handler ran, so children the handler destroyed itself are
    // already missing from it.
    std::vector<HWND> children = window->children;
    for (HWND child : children) {
        Window* record = FindWindowRecord(child);
        if (record && record->IsChild() && !record->destroying)
            SendDestroy(record);
    }
    (void)handle;
}

SDL_Window* CreateSdlWindow(Window* window, bool fullScreen)
{
    // The window starts hidden and is shown by ShowRecord, after WM_NCCREATE and WM_CREATE have
    // been accepted.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so both must be compared. A
    // window with WS_BORDER alone still becomes borderless.
    if ((window->style & WS_CAPTION) != WS_CAPTION)
        flags |= SDL_WINDOW_BORDERLESS;
    if (fullScreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (window->exStyle & WS_EX_TOPMOST)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (window->exStyle & WS_EX_TOOLWINDOW)
        flags |= SDL_WINDOW_UTILITY;
    SDL_Window* sdlWindow = SDL_CreateWindow(window->text.c_str(), window->rect.left, window->rect.top,
                                             std::max(1, window->Width()), std::max(1, window->Height()), flags);
    return sdlWindow;
}

} // namespace

// A handle is the address of its record. It is only looked up in the set and not dereferenced
// before it is found, so null, stale and foreign handles all give null. Code that has sent a
// message should look the handle up again before relying on the record.
Window* FindWindowRecord(HWND handle)
{
    if (!handle)
        return nullptr;
    auto* window = reinterpret_cast<Window*>(handle);
    return WindowSet().count(window) ? window : nullptr;
}

// Returns a copy, so a caller may create or destroy windows while it loops over the result.
// Records in it can leave the tables meanwhile.
std::vector<Window*> AllWindows() { return WindowList(); }

POINT SurfaceOrigin(HWND window) { return OriginInSurface(FindWindowRecord(window)); }

Window* WindowFromSdlId(Uint32 windowId)
{
    SDL_Window* sdlWindow = SDL_GetWindowFromID(windowId);
    if (!sdlWindow)
        return nullptr;
    for (Window* window : WindowList()) {
        if (window->sdlWindow == sdlWindow)
            return window;
    }
    return nullptr;
}

// Runs the window procedure and counts the nesting depth, which keeps CollectDestroyedWindows from
// freeing a record that a running procedure or its callers still use. A missing record or
// procedure gives 0.
LRESULT CallProcedure(Window* window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!window || !window->procedure)
        return 0;
    ++procedureDepth;
    LRESULT result = window->procedure(HandleOf(window), message, wParam, lParam);
    --procedureDepth;
    return result;
}

// Frees the graveyard, but only outside all window procedures. If a handler destroys its own
// window, the depth is at least 1, so the record stays in memory until a later call made at depth
// 0.
void CollectDestroyedWindows()
{
    if (procedureDepth != 0)
        return;
    for (Window* window : Graveyard())
        delete window;
    Graveyard().clear();
}

// Moves activation to or away from a window and sends the matching messages. The state is changed
// before the window's own messages go out, so a nested call for the same window finds nothing to
// do. Handlers may destroy the window, hence the repeated IsWindow checks.
void ActivateWindow(Window* window, bool active)
{
    HWND handle = HandleOf(window);
    if (active) {
        if (window->active)
            return;
        Window* previous = FindWindowRecord(activeWindow);
        if (previous && previous != window) {
            previous->active = false;
            SendMessageA(activeWindow, WM_NCACTIVATE, FALSE, 0);
            SendMessageA(activeWindow, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(handle));
        }
        // WM_ACTIVATEAPP is sent only if none of our windows was active before. A switch between
        // two windows of the program sends just WM_NCACTIVATE and WM_ACTIVATE.
        bool appWasActive = previous != nullptr;
        window->active = true;
        activeWindow = handle;
        if (!appWasActive)
            SendMessageA(handle, WM_ACTIVATEAPP, TRUE, 0);
        if (IsWindow(handle))
            SendMessageA(handle, WM_NCACTIVATE, TRUE, 0);
        if (IsWindow(handle))
            SendMessageA(handle, WM_ACTIVATE, WA_ACTIVE, 0);
        // Focus goes to the activated window only if nobody has it, so a control that received
        // focus in one of the handlers above keeps it.
        if (IsWindow(handle) && !focusWindow)
            SetFocus(handle);
    } else {
        if (!window->active)
            return;
        window->active = false;
        if (activeWindow == handle)
            activeWindow = nullptr;
        // Focus is dropped only if it lies in this window or one of its children; another window's
        // focus is not touched.
        if (focusWindow && IsDescendant(window, focusWindow))
            SetFocus(nullptr);
        SendMessageA(handle, WM_NCACTIVATE, FALSE, 0);
        if (IsWindow(handle))
            SendMessageA(handle, WM_ACTIVATE, WA_INACTIVE, 0);
        if (IsWindow(handle))
            SendMessageA(handle, WM_ACTIVATEAPP, FALSE, 0);
    }
}

void CheckForeignParents()
{
    // Handles are gathered first because DestroyWindow removes entries from the window list, which
    // would break the loop over it. If one destruction takes another collected window with it,
    // DestroyWindow finds no record for that handle and returns FALSE.
    std::vector<HWND> gone;
    for (Window* window : WindowList()) {
        if (window->foreignParent && !window->destroying && !ForeignWindowExists(window->foreignParent))
            gone.push_back(HandleOf(window));
    }
    for (HWND handle : gone)
        DestroyWindow(handle);
}

void DestroyTopLevelWindows()
{
    std::vector<HWND> windows;
    for (Window* window : WindowList()) {
        // A window inside a foreign parent has the child style but no parent record that would
        // destroy it, so it is treated as a root here.
        if (!window->IsChild() || window->foreignParent)
            windows.push_back(HandleOf(window));
    }
    for (HWND handle : windows) {
        // An owned window may already have gone together with its owner earlier in this loop.
        if (IsWindow(handle))
            DestroyWindow(handle);
    }
}

// Reads a handle as an X11 window id, or returns 0 if it can't be one. Handles of our own records
// are addresses, and one that happens to fall into the id range is ruled out by the lookup.
unsigned long ForeignWindowId(HWND window)
{
    auto value = reinterpret_cast<std::uintptr_t>(window);
    // X11 resource ids have 29 bits.
    if (value == 0 || value > 0x1FFFFFFFu || FindWindowRecord(window))
        return 0;
    return static_cast<unsigned long>(value);
}

// ---- WindowInternal.h ---------------------------------------------------------------

ATOM RegisterInternalClass(const char* className, WNDPROC procedure, HBRUSH background, HCURSOR cursor)
{
    // All fields not set here stay zero. The result is 0 if a class of that name, ignoring case,
    // already exists.
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hbrBackground = background;
    windowClass.hCursor = cursor;
    windowClass.lpszClassName = className;
    return RegisterClassA(&windowClass);
}

// Turns the rectangle into position and size and passes the id in the menu argument, where
// CreateWindowExA expects it for children. The rect {10, 20, 110, 45} becomes a window of 100 by
// 25 at (10, 20).
HWND CreateChildWindow(HWND parent, const char* className, const char* text, DWORD style, const RECT& rect, int id,
                       void* param)
{
    return CreateWindowExA(0, className, text, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                           param);
}

// Unlike IsWindow, this is false for a live window of another process.
bool IsOwnWindow(HWND window) { return FindWindowRecord(window) != nullptr; }

// Returns a copy of the child handles in creation order, without the owned top-level windows that
// share the list. An unknown handle gives an empty list.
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

// Finds the deepest visible child under a point given in the parent's client coordinates, or the
// parent itself if no child is hit. Disabled children are found too. Right and bottom edges lie
// outside, so two adjoining children never both claim a point.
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
        // The search goes on inside the child with the point in its coordinates: for a child at
        // (100, 50), the point (110, 70) becomes (10, 20).
        if (point.x >= child->rect.left && point.x < child->rect.right && point.y >= child->rect.top &&
            point.y < child->rect.bottom)
            return ChildWindowAt(*it, POINT{point.x - child->rect.left, point.y - child->rect.top});
    }
    return parent;
}

// The value follows the current state: ShowRecord maintains WS_VISIBLE and EnableWindow maintains
// WS_DISABLED.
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

void SetWindowData(HWND handle, void* data)
{
    if (Window* window = FindWindowRecord(handle))
        window->data = data;
}

void* GetWindowData(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    return window ? window->data : nullptr;
}

// Walks up to the nearest window with an SDL window of its own, whose surface the given window
// draws into. Returns null if the chain ends without one.
HWND SurfaceOwnerOf(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    while (window && !window->sdlWindow && window->IsChild())
        window = FindWindowRecord(window->parent);
    return window && window->sdlWindow ? HandleOf(window) : nullptr;
}

SDL_Window* SdlWindowOf(HWND handle)
{
    Window* owner = FindWindowRecord(SurfaceOwnerOf(handle));
    return owner ? owner->sdlWindow : nullptr;
}

// Queues the same event SDL reports for a click on the close box, so closing happens when the
// event loop gets to it and not inside this call. For a child it concerns the window that owns the
// surface.
void PressCloseBox(HWND handle)
{
    SDL_Window* sdlWindow = SdlWindowOf(handle);
    if (!sdlWindow)
        return;
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    event.window.windowID = SDL_GetWindowID(sdlWindow);
    SDL_PushEvent(&event);
}

SDL_Surface* SurfaceOf(HWND handle)
{
    SDL_Window* sdlWindow = SdlWindowOf(handle);
    // SDL owns this surface, so callers must not free it. Resizing the window invalidates it, so
    // it should be fetched anew and not kept.
    return sdlWindow ? SDL_GetWindowSurface(sdlWindow) : nullptr;
}

// Gives the visible part of a window in surface coordinates. The result may be empty but never has
// negative width or height.
RECT SurfaceRectOf(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    if (!window || !SurfaceOwnerOf(handle))
        return RECT{0, 0, 0, 0};
    POINT origin = OriginInSurface(window);
    RECT result{origin.x, origin.y, origin.x + window->Width(), origin.y + window->Height()};
    // Clip to every ancestor up to the surface owner.
    POINT offset = origin;
    // Subtracting the current window's position turns offset into its parent's origin, and the
    // result is then cut to that parent. A child at (-5, 10) of size 50 by 20, in a panel at (100,
    // 50) that is 40 wide, starts as 95 to 145 horizontally and ends as 100 to 140.
    for (Window* current = window; current && current->IsChild() && !current->sdlWindow;) {
        offset.x -= current->rect.left;
        offset.y -= current->rect.top;
        Window* parent = FindWindowRecord(current->parent);
        if (!parent)
            break;
        result.left = std::max<LONG>(result.left, offset.x);
        result.top = std::max<LONG>(result.top, offset.y);
        result.right = std::min<LONG>(result.right, offset.x + parent->Width());
        result.bottom = std::min<LONG>(result.bottom, offset.y + parent->Height());
        current = parent;
    }
    // A child lying wholly outside an ancestor ends up with its edges crossed; this turns it into
    // an empty rectangle.
    if (result.right < result.left)
        result.right = result.left;
    if (result.bottom < result.top)
        result.bottom = result.top;
    return result;
}

// Copies a part of the surface to the screen. The rect is in client coordinates of the window, and
// null means all of its visible area.
void Present(HWND handle, const RECT* rect)
{
    SDL_Window* sdlWindow = SdlWindowOf(handle);
    Window* window = FindWindowRecord(handle);
    if (!sdlWindow || !window)
        return;
    SDL_Surface* surface = SDL_GetWindowSurface(sdlWindow);
    if (!surface)
        return;
    RECT area = SurfaceRectOf(handle);
    POINT origin = OriginInSurface(window);
    // With the window's origin at (110, 70), the rect {5, 5, 20, 10} becomes {115, 75, 130, 80},
    // which is sent to SDL as 15 by 5 pixels at (115, 75).
    if (rect) {
        area.left = std::max<LONG>(area.left, origin.x + rect->left);
        area.top = std::max<LONG>(area.top, origin.y + rect->top);
        area.right = std::min<LONG>(area.right, origin.x + rect->right);
        area.bottom = std::min<LONG>(area.bottom, origin.y + rect->bottom);
    }
    // The last clip is against the surface itself, because the recorded window size and the size
    // of the SDL surface can differ.
    area.left = std::max<LONG>(area.left, 0);
    area.top = std::max<LONG>(area.top, 0);
    area.right = std::min<LONG>(area.right, surface->w);
    area.bottom = std::min<LONG>(area.bottom, surface->h);
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    SDL_Rect sdlRect{static_cast<int>(area.left), static_cast<int>(area.top), static_cast<int>(area.right - area.left),
                     static_cast<int>(area.bottom - area.top)};
    SDL_UpdateWindowSurfaceRects(sdlWindow, &sdlRect, 1);
}

} // namespace platform

using platform::FindWindowRecord;
using platform::HandleOf;
using platform::Window;

// ---- classes -----------------------------------------------------------------------

ATOM WINAPI RegisterClassA(const WNDCLASSA* windowClass)
{
    // Registration fails for integer names, for a missing procedure and for a name already taken
    // in any letter case.
    if (!windowClass || !windowClass->lpszClassName || IS_INTRESOURCE(windowClass->lpszClassName) ||
        !windowClass->lpfnWndProc || platform::FindClass(windowClass->lpszClassName))
        return 0;
    platform::WindowClass record;
    // The name is copied into the record, so the caller's string need not outlive the call.
    record.name = windowClass->lpszClassName;
    record.atom = platform::nextAtom++;
    record.style = windowClass->style;
    record.procedure = windowClass->lpfnWndProc;
    record.instance = windowClass->hInstance;
    record.icon = windowClass->hIcon;
    record.cursor = windowClass->hCursor;
    record.background = windowClass->hbrBackground;
    platform::Classes().push_back(record);
    return record.atom;
}

// ---- creation and destruction --------------------------------------------------------

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    const platform::WindowClass* windowClass = className ? platform::FindClass(className) : nullptr;
    if (!windowClass)
        return nullptr;
    bool child = (style & WS_CHILD) != 0;
    Window* parentRecord = FindWindowRecord(parent);
    unsigned long foreignParent = 0;
    // A parent that is not one of our windows is accepted only as a live X11 window, and only for
    // a child window. Anything else makes the creation fail.
    if (parent && !parentRecord) {
        foreignParent = platform::ForeignWindowId(parent);
        if (!foreignParent || !child || !platform::ForeignWindowExists(foreignParent))
            return nullptr;
        platform::PreferX11Video();
    }
    if (child && !parent)
        return nullptr;

    // Until release() below, the record is in no table, so every early return simply frees it.
    auto window = std::make_unique<Window>();
    window->windowClass = windowClass;
    window->procedure = windowClass->procedure;
    // WS_VISIBLE is held back because the window is not shown yet. ShowRecord sets the bit at the
    // end of creation.
    window->style = style & ~static_cast<DWORD>(WS_VISIBLE);
    window->exStyle = exStyle;
    window->parent = parent;
    window->foreignParent = foreignParent;
    // For a child window the menu argument carries the control id; top-level windows get 0.
    window->id = child ? static_cast<int>(reinterpret_cast<INT_PTR>(menu)) : 0;
    window->text = windowName ? windowName : "";
    window->enabled = (style & WS_DISABLED) == 0;

    bool fullScreen = false;
    if (foreignParent) {
        // The child covers the foreign window entirely and draws into it.
        RECT client{}, screen{};
        if (!platform::ForeignWindowGeometry(foreignParent, client, screen) || !platform::EnsureVideo())
            return nullptr;
        window->rect = client;
        // With the X11 driver SDL wraps the foreign window itself. With another driver a separate
        // SDL window is made from the foreign window's client rectangle.
        if (platform::VideoIsX11())
            window->sdlWindow =
                SDL_CreateWindowFrom(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(foreignParent)));
        else
            window->sdlWindow = platform::CreateSdlWindow(window.get(), false);
        if (!window->sdlWindow)
            return nullptr;
    } else if (child) {
        if (!parentRecord)
            return nullptr;
        if (width == CW_USEDEFAULT)
            width = height = 0;
        if (x == CW_USEDEFAULT)
            x = y = 0;
        window->rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    } else {
        if (!platform::EnsureVideo())
            return nullptr;
        int screenWidth = 0, screenHeight = 0;
        platform::ScreenSize(screenWidth, screenHeight);
        // CW_USEDEFAULT in width also replaces the height, and in x below also replaces y. On a
        // 1920 by 1080 screen a default window is 640 by 480 and is centred at (640, 300).
        if (width == CW_USEDEFAULT) {
            width = 640;
            height = 480;
        }
        if (x == CW_USEDEFAULT) {
            x = std::max(0, (screenWidth - width) / 2);
            y = std::max(0, (screenHeight - height) / 2);
        }
        window->rect = RECT{x, y, x + std::max(1, width), y + std::max(1, height)};
        // Only a popup that covers the whole screen becomes full screen. At 1920 by 1080, a popup
        // at (0, 0) of that size qualifies, but one starting at (1, 0) with the same width does
        // not, since x is above 0.
        fullScreen = (style & WS_POPUP) && x <= 0 && y <= 0 && x + width >= screenWidth && y + height >= screenHeight;
        window->sdlWindow = platform::CreateSdlWindow(window.get(), fullScreen);
        if (!window->sdlWindow)
            return nullptr;
        platform::TagWindowClass(window->sdlWindow, windowClass->name.c_str());
    }

    // From here the tables hold the record, and it must be removed through DestroyWindow. It has
    // to be registered before the first message, as handlers and DefWindowProcA look the handle
    // up.
    Window* record = window.release();
    HWND handle = HandleOf(record);
    platform::WindowSet().insert(record);
    platform::WindowList().push_back(record);
    // The list takes both children and owned top-level windows, so code that walks it must tell
    // them apart with IsChild.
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
    // The procedure sees the style as the caller gave it, including WS_VISIBLE, although the
    // record does not have that bit yet.
    create.style = static_cast<LONG>(style);
    create.lpszName = windowName;
    create.lpszClass = className;
    create.dwExStyle = exStyle;
    LPARAM createParam = reinterpret_cast<LPARAM>(&create);
    // A zero result from WM_NCCREATE, or -1 from WM_CREATE below, refuses the creation. If a
    // handler has destroyed the window itself, the IsWindow checks skip the second destruction and
    // null is returned.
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
    return IsWindow(handle) ? handle : nullptr;
}

// Destroys a window in a fixed order: deactivation, owned windows, WM_DESTROY from the top down,
// then FinishDestruction from the bottom up. A second call for a window already being destroyed
// returns FALSE.
BOOL WINAPI DestroyWindow(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    if (!window || window->destroying)
        return FALSE;
    // Deactivation comes first, while the window and its children still work normally, because it
    // sends focus and activation messages.
    if (window->active)
        platform::ActivateWindow(window, false);
    // Those messages may have led to the destruction of this window. If it is gone by now, the
    // caller's wish is fulfilled and the result is TRUE.
    if (!IsWindow(handle) || window->destroying)
        return IsWindow(handle) ? FALSE : TRUE;
    // Owned top-level windows go before their owner.
    std::vector<HWND> owned;
    // Collected before destroying, since each destroyed window erases itself from this children
    // list.
    for (HWND other : window->children) {
        Window* record = FindWindowRecord(other);
        if (record && !record->IsChild())
            owned.push_back(other);
    }
    for (HWND other : owned)
        DestroyWindow(other);
    if (window->visible && window->sdlWindow && !window->foreignParent)
        SDL_HideWindow(window->sdlWindow);
    platform::SendDestroy(window);
    // A handler run by SendDestroy may have got the record removed already, so the last steps run
    // only if it is still registered.
    if (FindWindowRecord(handle))
        platform::FinishDestruction(window);
    return TRUE;
}

// Supplies the default answer for messages a window procedure passes on. Creation, closing and the
// window text depend on it: a procedure that does not forward WM_NCCREATE must return nonzero
// itself.
LRESULT WINAPI DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    Window* window = FindWindowRecord(handle);
    if (!window)
        return 0;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_ERASEBKGND: {
        HBRUSH brush = window->windowClass ? window->windowClass->background : nullptr;
        // Without a background brush nothing is filled, and 0 tells the sender that the background
        // was not erased.
        if (!brush)
            return 0;
        RECT client{0, 0, window->Width(), window->Height()};
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        return 1;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint{};
        if (BeginPaint(handle, &paint))
            EndPaint(handle, &paint);
        return 0;
    }
    case WM_SETCURSOR:
        if (window->windowClass && window->windowClass->cursor)
            SetCursor(window->windowClass->cursor);
        return FALSE;
    case WM_MOUSEACTIVATE:
        return 1; // MA_ACTIVATE
    case WM_NCACTIVATE:
        return TRUE;
    case WM_SETTEXT:
        window->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // The SDL title is left alone for windows in a foreign parent, as the SDL window may be
        // the foreign window itself.
        if (window->sdlWindow && !window->foreignParent)
            SDL_SetWindowTitle(window->sdlWindow, window->text.c_str());
        return TRUE;
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        // wParam is the buffer size including the terminator. For the text "Hello" and a size of
        // 4, three characters are copied and 3 is returned.
        std::size_t length = std::min<std::size_t>(window->text.size(), static_cast<std::size_t>(wParam) - 1);
        std::memcpy(buffer, window->text.data(), length);
        buffer[length] = '\0';
        return static_cast<LRESULT>(length);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(window->text.size());
    case WM_SYSCOMMAND:
        // The low four bits of a WM_SYSCOMMAND parameter are reserved for the system, so they are
        // masked off before the comparison.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            SendMessageA(handle, WM_CLOSE, 0, 0);
        return 0;
    case WM_SYSKEYDOWN:
        // Bit 29 of lParam is set while Alt is held down. The command is posted, so the window is
        // not destroyed in the middle of handling the key.
        if (wParam == 0x73 && (lParam & (1L << 29))) // Alt+F4
            PostMessageA(handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    default:
        return 0;
    }
}

// ---- queries -------------------------------------------------------------------------

BOOL WINAPI IsWindow(HWND handle)
{
    if (FindWindowRecord(handle))
        return TRUE;
    unsigned long xid = platform::ForeignWindowId(handle);
    return xid && platform::ForeignWindowExists(xid) ? TRUE : FALSE;
}

// An owner is reported only for popups. For an ordinary overlapped window the result is null even
// if it was created with an owner.
HWND WINAPI GetParent(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    if (!window)
        return nullptr;
    if (window->IsChild() || (window->style & WS_POPUP))
        return window->parent;
    return nullptr;
}

// Returns the first top-level window in creation order that meets both conditions; a null argument
// matches everything. Names and titles are compared without regard to case.
HWND WINAPI FindWindowA(LPCSTR className, LPCSTR windowName)
{
    for (Window* window : platform::WindowList()) {
        if (window->IsChild() || window->destroying)
            continue;
        if (className && !IS_INTRESOURCE(className) && strcasecmp(window->windowClass->name.c_str(), className) != 0)
            continue;
        if (className && IS_INTRESOURCE(className) &&
            window->windowClass->atom != static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(className)))
            continue;
        if (windowName && strcasecmp(window->text.c_str(), windowName) != 0)
            continue;
        return HandleOf(window);
    }
    // A window of another of our processes (a saver already running).
    if (className && !IS_INTRESOURCE(className) && !windowName) {
        if (unsigned long xid = platform::FindForeignWindowByClass(className))
            return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(xid));
    }
    return nullptr;
}

BOOL WINAPI ShowWindow(HWND handle, int command)
{
    Window* window = FindWindowRecord(handle);
    if (!window)
        return FALSE;
    bool show = command != SW_HIDE;
    // These commands show the window without taking the activation from the current one. Every
    // command except SW_HIDE makes it visible.
    bool activate = command != SW_SHOWNA && command != 4 /* SW_SHOWNOACTIVATE */ && command != 7 /* minimized */;
    return platform::ShowRecord(window, show, activate && !window->IsChild()) ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    if (!window)
        return FALSE;
    // Painting runs handlers that can create or destroy windows, so handles are collected first
    // and looked up again below. The list is in creation order, and a parent exists before its
    // children, so parents are painted first and children on top.
    std::vector<HWND> pending;
    for (Window* record : platform::WindowList()) {
        if (record->needsPaint && record->visible && (record == window || platform::IsDescendant(window, HandleOf(record))))
            pending.push_back(HandleOf(record));
    }
    for (HWND target : pending) {
        Window* record = FindWindowRecord(target);
        // An earlier handler in this loop may have painted this window already.
        if (record && record->needsPaint)
            SendMessageA(target, WM_PAINT, 0, 0);
    }
    return TRUE;
}

// Adds an area to what must be painted; painting itself happens later through WM_PAINT. A null
// handle marks every window, a null rect the whole window with its children, and a rect outside
// the client area marks nothing but still returns TRUE.
BOOL WINAPI InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    if (!handle) {
        for (Window* window : platform::WindowList())
            platform::InvalidateTree(window, true);
        return TRUE;
    }
    Window* window = FindWindowRecord(handle);
    if (!window)
        return FALSE;
    if (!rect) {
        platform::InvalidateTree(window, erase != FALSE);
        return TRUE;
    }
    RECT area{std::max<LONG>(0, rect->left), std::max<LONG>(0, rect->top), std::min<LONG>(window->Width(), rect->right),
              std::min<LONG>(window->Height(), rect->bottom)};
    if (area.right <= area.left || area.bottom <= area.top)
        return TRUE;
    // Only one rectangle is kept, so a pending area grows to enclose the new one: {0, 0, 10, 10}
    // and {50, 50, 60, 60} give {0, 0, 60, 60}. Without a pending paint, the old updateRect has no
    // meaning and is replaced.
    if (window->needsPaint) {
        window->updateRect.left = std::min(window->updateRect.left, area.left);
        window->updateRect.top = std::min(window->updateRect.top, area.top);
        window->updateRect.right = std::max(window->updateRect.right, area.right);
        window->updateRect.bottom = std::max(window->updateRect.bottom, area.bottom);
    } else {
        window->updateRect = area;
    }
    window->needsPaint = true;
    window->needsErase = window->needsErase || erase;
    // The parent's painting can cover its children, so each child that overlaps the area is
    // marked, and always as a whole.
    for (HWND child : window->children) {
        Window* record = FindWindowRecord(child);
        if (record && record->IsChild() && record->rect.left < area.right && record->rect.right > area.left &&
            record->rect.top < area.bottom && record->rect.bottom > area.top)
            platform::InvalidateTree(record, erase != FALSE);
    }
    return TRUE;
}

BOOL WINAPI SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    Window* window = FindWindowRecord(handle);
    if (!window)
        return FALSE;
    // The geometry of a window in a foreign parent is not changed here, whatever the caller asks
    // for.
    if (!window->foreignParent) {
        bool moved = !(flags & SWP_NOMOVE) && (x != window->rect.left || y != window->rect.top);
        bool sized = !(flags & SWP_NOSIZE) && (width != window->Width() || height != window->Height());
        int newWidth = (flags & SWP_NOSIZE) ? window->Width() : std::max(0, width);
        int newHeight = (flags & SWP_NOSIZE) ? window->Height() : std::max(0, height);
        int newX = (flags & SWP_NOMOVE) ? window->rect.left : x;
        int newY = (flags & SWP_NOMOVE) ? window->rect.top : y;
        // The record is updated before any message goes out, so that handlers of WM_SIZE and
        // WM_MOVE read the new geometry.
        window->rect = RECT{newX, newY, newX + newWidth, newY + newHeight};
        if (window->sdlWindow) {
            if (moved)
                platform::SetSdlPosition(window);
            // The record may have zero width or height, but the SDL window is kept at 1 pixel or
            // more.
            if (sized)
                SDL_SetWindowSize(window->sdlWindow, std::max(1, newWidth), std::max(1, newHeight));
        }
        if (moved || sized) {
            if (sized)
                SendMessageA(handle, WM_SIZE, 0, MAKELPARAM(newWidth, newHeight));
            if (moved && IsWindow(handle))
                SendMessageA(handle, WM_MOVE, 0, MAKELPARAM(newX, newY));
            if (IsWindow(handle))
                platform::InvalidateTree(window, true);
            // A child that moved or shrank uncovers part of its parent, which has to be painted
            // again.
            if (window->IsChild())
                if (Window* parent = FindWindowRecord(window->parent))
                    platform::InvalidateTree(parent, true);
        }
    }
    if (!IsWindow(handle))
        return FALSE;
    // The stacking order is handled only for windows with their own SDL window, and only for
    // HWND_TOPMOST and HWND_TOP.
    if (!(flags & SWP_NOZORDER) && window->sdlWindow && !window->foreignParent) {
        if (insertAfter == HWND_TOPMOST)
            SDL_SetWindowAlwaysOnTop(window->sdlWindow, SDL_TRUE);
        if (insertAfter == HWND_TOPMOST || insertAfter == HWND_TOP)
            SDL_RaiseWindow(window->sdlWindow);
    }
    if (flags & SWP_SHOWWINDOW)
        platform::ShowRecord(window, true, !(flags & SWP_NOACTIVATE) && !window->IsChild());
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND handle, LPRECT rect)
{
    if (!rect)
        return FALSE;
    if (Window* window = FindWindowRecord(handle)) {
        *rect = RECT{0, 0, window->Width(), window->Height()};
        return TRUE;
    }
    RECT screen{};
    return platform::ForeignWindowGeometry(platform::ForeignWindowId(handle), *rect, screen) ? TRUE : FALSE;
}

// Gives the rectangle in screen coordinates. It falls back to the X11 geometry if the handle, or
// the window's parent, is foreign.
BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect)
{
    if (!rect)
        return FALSE;
    Window* window = FindWindowRecord(handle);
    if (!window) {
        RECT client{};
        return platform::ForeignWindowGeometry(platform::ForeignWindowId(handle), client, *rect) ? TRUE : FALSE;
    }
    if (window->foreignParent) {
        RECT client{};
        return platform::ForeignWindowGeometry(window->foreignParent, client, *rect) ? TRUE : FALSE;
    }
    if (!window->IsChild()) {
        *rect = window->rect;
        // The position is asked from SDL, as the window manager can place or move the window
        // without the record's rect; the size comes from the record.
        if (window->sdlWindow) {
            int x = 0, y = 0;
            SDL_GetWindowPosition(window->sdlWindow, &x, &y);
            *rect = RECT{x, y, x + window->Width(), y + window->Height()};
        }
        return TRUE;
    }
    // Adds the positions up the parent chain by recursion. With the parent at (200, 100) on the
    // screen, a child at {10, 20, 60, 40} gives {210, 120, 260, 140}.
    RECT parentRect{};
    if (!GetWindowRect(window->parent, &parentRect))
        return FALSE;
    *rect = RECT{parentRect.left + window->rect.left, parentRect.top + window->rect.top,
                 parentRect.left + window->rect.right, parentRect.top + window->rect.bottom};
    return TRUE;
}

// ---- activation and focus --------------------------------------------------------------

HWND WINAPI GetForegroundWindow() { return platform::activeWindow; }

HWND WINAPI GetActiveWindow() { return platform::activeWindow; }

// A foreign window is only raised and does not become activeWindow. Child windows are refused,
// because only top-level windows are brought to the front here.
BOOL WINAPI SetForegroundWindow(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    if (!window) {
        unsigned long xid = platform::ForeignWindowId(handle);
        return xid && platform::RaiseForeignWindow(xid) ? TRUE : FALSE;
    }
    if (window->IsChild())
        return FALSE;
    if (window->sdlWindow && !window->foreignParent)
        SDL_RaiseWindow(window->sdlWindow);
    platform::ActivateWindow(window, true);
    return TRUE;
}

// Moves the keyboard focus and returns the window that had it. Null takes the focus from everyone;
// an unknown handle changes nothing and gives null.
HWND WINAPI SetFocus(HWND handle)
{
    HWND previous = platform::focusWindow;
    if (handle && !FindWindowRecord(handle))
        return nullptr;
    if (handle == previous)
        return previous;
    // Stored before the messages, so GetFocus already returns the new window inside the handlers.
    platform::focusWindow = handle;
    if (previous && FindWindowRecord(previous))
        SendMessageA(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(handle), 0);
    // The WM_KILLFOCUS handler may destroy the new window or set the focus elsewhere. In both
    // cases WM_SETFOCUS must not be sent for this call.
    if (handle && FindWindowRecord(handle) && platform::focusWindow == handle)
        SendMessageA(handle, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

HWND WINAPI GetFocus() { return platform::focusWindow; }

// Returns whether the window was disabled before the call, not whether the call succeeded.
// WM_ENABLE is sent only on a real change.
BOOL WINAPI EnableWindow(HWND handle, BOOL enable)
{
    Window* window = FindWindowRecord(handle);
    if (!window)
        return FALSE;
    bool wasDisabled = !window->enabled;
    bool enabled = enable != FALSE;
    if (window->enabled != enabled) {
        window->enabled = enabled;
        if (enabled)
            window->style &= ~static_cast<DWORD>(WS_DISABLED);
        else
            window->style |= WS_DISABLED;
        // Focus must not stay in a disabled window or in a child of one, as it would go on being
        // the focus window there.
        if (!enabled && platform::focusWindow && (platform::focusWindow == handle || platform::IsDescendant(window, platform::focusWindow)))
            SetFocus(nullptr);
        if (IsWindow(handle))
            SendMessageA(handle, WM_ENABLE, enabled ? TRUE : FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}

// Reports only the window's own state; a disabled parent is not taken into account.
BOOL WINAPI IsWindowEnabled(HWND handle)
{
    Window* window = FindWindowRecord(handle);
    return window && window->enabled ? TRUE : FALSE;
}

// The text is set through WM_SETTEXT, so the window's procedure can react to it. DefWindowProcA
// stores it and updates the SDL title; null counts as empty text.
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
    // The buffer is terminated first, so the caller gets an empty string for an unknown handle or
    // if the procedure writes nothing.
    text[0] = '\0';
    if (!FindWindowRecord(handle))
        return 0;
    return static_cast<int>(SendMessageA(handle, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
}

WORD WINAPI GetWindowWord(HWND handle, int index)
{
    Window* window = FindWindowRecord(handle);
    if (!window || index != GWW_ID)
        return 0;
    // The id is cut to 16 bits: 70000 is returned as 4464.
    return static_cast<WORD>(window->id);
}
