// SPDX-License-Identifier: MIT

// The pointer's place as SDL keeps it, and the cursor.

#include "platform/host/Backend.h"
#include "platform/host/sdl/Sdl.h"

namespace platform::host {
namespace {

bool cursorVisible = true;

} // namespace

void ApplySdlCursor()
{
    if (VideoReady())
        SDL_ShowCursor(cursorVisible ? SDL_ENABLE : SDL_DISABLE);
}

POINT CursorPosition()
{
    int x = 0, y = 0;
    if (VideoReady())
        SDL_GetGlobalMouseState(&x, &y);
    return POINT{x, y};
}

void SetCursorVisible(bool visible)
{
    cursorVisible = visible;
    ApplySdlCursor();
    if (TheBackend().setCursor)
        TheBackend().setCursor(visible);
}

} // namespace platform::host
