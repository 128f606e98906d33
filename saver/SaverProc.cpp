#include "platform/win32.h"
#include "saver/Random.h"
#include "saver/StarCount.h"
#include "saver/StarField.h"
#include "scrnsave/ScreenSaver.h"

namespace {
constexpr UINT_PTR AnimationTimer = 1;
constexpr UINT TickMilliseconds = 40;
} // namespace

LRESULT CALLBACK SaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        RECT client{};
        GetClientRect(window, &client);
        ClientWidth = client.right;
        ClientHeight = client.bottom;
        ReadStarCount();
        SeedRandom();
        SetupStars();
        TimerId = static_cast<std::uint16_t>(SetTimer(window, AnimationTimer, TickMilliseconds, nullptr));
        return 0;
    }
    case WM_SIZE: {
        // A preview parent, XScreenSaver's window or the screen changed size:
        // the field is set up again at the new size, the generator going on,
        // and the whole window is painted black again, since the stars drawn
        // so far belong to the old field. Before creation there is no field.
        if (wParam == SIZE_MINIMIZED || !StarMotions)
            return 0;
        RECT client{};
        GetClientRect(window, &client);
        if (client.right != ClientWidth || client.bottom != ClientHeight) {
            ResizeStars(client.right, client.bottom);
            InvalidateRect(window, nullptr, TRUE);
        }
        return 0;
    }
    case WM_DESTROY:
        if (TimerId != 0)
            KillTimer(window, TimerId);
        ReleaseStars();
        PostQuitMessage(0);
        return 0;
    case WM_TIMER:
        if (wParam == AnimationTimer)
            StepStars(window);
        return 0;
    default:
        return DefSaverProc(window, message, wParam, lParam);
    }
}
