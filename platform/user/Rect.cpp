// SPDX-License-Identifier: MIT

// Rectangles: the user32 rectangle functions. A rectangle holds the points
// left <= x < right and top <= y < bottom; one with right <= left or
// bottom <= top is empty.

#include "platform/win32.h"

#include <algorithm>

// The edges are stored as given, without being put in order. A right edge below the left one is
// accepted and makes a rectangle that IsRectEmpty reports as empty.
BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL WINAPI CopyRect(LPRECT destination, const RECT* source)
{
    if (!destination || !source)
        return FALSE;
    *destination = *source;
    return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT* rect)
{
    // A null rectangle counts as empty, and UnionRect relies on this for a missing source.
    return !rect || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

BOOL WINAPI EqualRect(const RECT* a, const RECT* b)
{
    if (!a || !b)
        return FALSE;
    // The edges are compared, not the points covered, so two empty rectangles with different edges
    // are unequal.
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom ? TRUE : FALSE;
}

BOOL WINAPI PtInRect(const RECT* rect, POINT point)
{
    if (!rect)
        return FALSE;
    // The right and bottom edges lie outside: {0, 0, 10, 10} holds (9, 9) but not (10, 10).
    return point.x >= rect->left && point.x < rect->right && point.y >= rect->top && point.y < rect->bottom ? TRUE
                                                                                                            : FALSE;
}

BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy)
{
    if (!rect)
        return FALSE;
    // Negative amounts shrink the rectangle and may turn it inside out: left 10 and right 20 with
    // dx -6 become 16 and 14, which is empty.
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

// The destination may be one of the sources.
BOOL WINAPI IntersectRect(LPRECT destination, const RECT* a, const RECT* b)
{
    if (!destination || !a || !b)
        return FALSE;
    // Rectangles that only touch share no point, so a right edge of 10 against a left edge of 10
    // is no overlap.
    if (IsRectEmpty(a) || IsRectEmpty(b) || a->left >= b->right || b->left >= a->right || a->top >= b->bottom ||
        b->top >= a->bottom) {
        SetRectEmpty(destination);
        return FALSE;
    }
    // All four edges are worked out before the destination is written, as it may be a or b.
    const RECT result{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                      std::min(a->bottom, b->bottom)};
    *destination = result;
    return TRUE;
}

// A missing source counts as an empty one.
BOOL WINAPI UnionRect(LPRECT destination, const RECT* a, const RECT* b)
{
    if (!destination)
        return FALSE;
    const bool aEmpty = IsRectEmpty(a), bEmpty = IsRectEmpty(b);
    if (aEmpty && bEmpty) {
        SetRectEmpty(destination);
        return FALSE;
    }
    // An empty source must not stretch the result: {0, 0, 0, 0} joined with {50, 50, 60, 60} gives
    // the second unchanged.
    if (aEmpty || bEmpty) {
        *destination = aEmpty ? *b : *a;
        return TRUE;
    }
    const RECT result{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                      std::max(a->bottom, b->bottom)};
    *destination = result;
    return TRUE;
}
