// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// One sprite of the sprite world: its picture, place, size and save-under, and
// what the last render pass put on the window.
#pragma once

#include "sprite/DibSurface.h"
#include "sprite/SpriteFrame.h"

#include <cstdint>

class Sprite {
public:
    // Saves the canvas under the sprite and draws its frame there, if visible.
    void SaveAndDraw(DibSurface& canvas);
    // Copies the new and old rectangles, or their union, from the canvas to the
    // window, enlarged `zoom` times (see SpriteWorld::zoom), then remembers what
    // the window now shows.
    void Blit(HDC dc, const DibSurface& canvas, std::int32_t zoom = 1);
    // Puts the saved pixels back into the canvas, if visible.
    void Restore(DibSurface& canvas);

    SpriteFrame* currentFrame = nullptr; // not owned: an entry of the world's frame table
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t halfWidth = 0;
    std::int32_t halfHeight = 0;
    BYTE visible = 0;
    DibSurface saveUnder;
    std::int32_t prevLeft = 0;
    std::int32_t prevTop = 0;
    BYTE prevVisible = 0;
    std::int32_t mergeThreshold = 0;
};
