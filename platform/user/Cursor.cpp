// The cursor and the icons: ShowCursor, SetCursor, LoadCursorA, LoadIconA
// and GetCursorPos. Handles of the system's cursor and icon are addresses of
// static objects; those of the program's resources are one shared record per
// resource group, as LoadIconA gives the same handle for the same name.

#include "platform/host/Host.h"
#include "platform/win32.h"

#include <map>
#include <memory>

namespace {

int cursorCount = 0;
HCURSOR currentCursor = nullptr;

// Handles of the system's cursors and icons: addresses of these objects.
struct SystemImage {
    int id;
};
SystemImage systemArrow{32512};
SystemImage systemApplicationIcon{32512};

// Icons and cursors of the program's resources: one shared handle per group,
// as LoadIconA gives for the same name.
struct ResourceImage {
    HRSRC group;
};
std::map<HRSRC, std::unique_ptr<ResourceImage>>& ResourceImages()
{
    static auto* images = new std::map<HRSRC, std::unique_ptr<ResourceImage>>();
    return *images;
}

HICON LoadResourceImage(HINSTANCE instance, LPCSTR name, LPCSTR groupType)
{
    HRSRC group = FindResourceA(instance, name, groupType);
    if (!group)
        return nullptr;
    auto& slot = ResourceImages()[group];
    if (!slot)
        slot = std::make_unique<ResourceImage>(ResourceImage{group});
    return reinterpret_cast<HICON>(slot.get());
}

} // namespace

int WINAPI ShowCursor(BOOL show)
{
    cursorCount += show ? 1 : -1;
    platform::host::SetCursorVisible(cursorCount >= 0);
    return cursorCount;
}

HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    HCURSOR previous = currentCursor;
    currentCursor = cursor;
    return previous;
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name)
{
    if (!instance)
        return IS_INTRESOURCE(name) ? reinterpret_cast<HCURSOR>(&systemArrow) : nullptr;
    return LoadResourceImage(instance, name, RT_GROUP_CURSOR);
}

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name)
{
    if (!instance)
        return IS_INTRESOURCE(name) ? reinterpret_cast<HICON>(&systemApplicationIcon) : nullptr;
    return LoadResourceImage(instance, name, RT_GROUP_ICON);
}

BOOL WINAPI GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    *point = platform::host::CursorPosition();
    return TRUE;
}
