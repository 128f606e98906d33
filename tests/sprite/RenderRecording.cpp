// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "sprite/RenderRecording.h"

// This file makes the real calls.
#undef StretchDIBits
#undef GetDC
#undef ReleaseDC
#undef SelectPalette
#undef RealizePalette

// Stands between the sprite sources and five Win32 calls: each function adds its arguments to the
// global Recording and returns what the real call returns. The lists keep the call order and grow
// until Clear. Where the macros are in force, the #undef lines above keep the wrappers from
// calling themselves without end.
RenderRecording Recording;

int WINAPI RecordedStretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                                 int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                                 DWORD rop)
{
    const StretchCall call{dc,       xDest,     yDest, destWidth, destHeight, xSrc, ySrc,
                           srcWidth, srcHeight, bits,  info,      usage,      rop};
    Recording.copies.push_back(call);
    if (Recording.onCopy)
        Recording.onCopy(call);
    return StretchDIBits(dc, xDest, yDest, destWidth, destHeight, xSrc, ySrc, srcWidth, srcHeight, bits, info, usage,
                         rop);
}

HDC WINAPI RecordedGetDC(HWND window)
{
    // The real call comes first here, because the context it returns is part of the record; a null
    // result is recorded as well.
    HDC dc = GetDC(window);
    Recording.dcCalls.push_back({DcCall::Get, window, dc, nullptr});
    return dc;
}

int WINAPI RecordedReleaseDC(HWND window, HDC dc)
{
    Recording.dcCalls.push_back({DcCall::Release, window, dc, nullptr});
    return ReleaseDC(window, dc);
}

HPALETTE WINAPI RecordedSelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground)
{
    Recording.dcCalls.push_back({DcCall::Select, nullptr, dc, palette});
    return SelectPalette(dc, palette, forceBackground);
}

UINT WINAPI RecordedRealizePalette(HDC dc)
{
    Recording.dcCalls.push_back({DcCall::Realize, nullptr, dc, nullptr});
    return RealizePalette(dc);
}
