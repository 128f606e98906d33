// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// A record of the device-context and copy calls that the sprite engine makes.
// The sprite sources are compiled for this runner with RecordedCalls.h forced in
// front, which routes those calls here; each is recorded and then passed on to
// the real function.
#pragma once

#include "platform/win32.h"

#include <functional>
#include <vector>

struct StretchCall {
    HDC dc;
    int x, y, w, h;
    int sourceX, sourceY, sourceW, sourceH;
    const void* bits;
    const BITMAPINFO* info;
    UINT usage;
    DWORD rop;
};

struct DcCall {
    enum Kind { Get, Release, Select, Realize } kind;
    HWND window;
    HDC dc;
    HPALETTE palette;
};

struct RenderRecording {
    std::vector<StretchCall> copies;
    std::vector<DcCall> dcCalls;
    // Runs inside every recorded StretchDIBits, before the real one.
    std::function<void(const StretchCall&)> onCopy;

    void Clear()
    {
        copies.clear();
        dcCalls.clear();
    }
};

extern RenderRecording Recording;

int WINAPI RecordedStretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc,
                                 int srcWidth, int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage,
                                 DWORD rop);
HDC WINAPI RecordedGetDC(HWND window);
int WINAPI RecordedReleaseDC(HWND window, HDC dc);
HPALETTE WINAPI RecordedSelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT WINAPI RecordedRealizePalette(HDC dc);
