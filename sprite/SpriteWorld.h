// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The sprite world: sprites, frame table, sprite sheets and the canvas, and the
// render pass that puts the visible sprites on a window.
#pragma once

#include "sprite/DibSurface.h"
#include "sprite/Sprite.h"
#include "sprite/SpriteFrame.h"

#include <cstdint>

class SpriteWorld {
public:
    SpriteWorld() = default;
    ~SpriteWorld();
    SpriteWorld(const SpriteWorld&) = delete;
    SpriteWorld& operator=(const SpriteWorld&) = delete;

    // Builds canvas, sheets SPPAT_R0.., canvas palette, sprites and frame table;
    // does nothing on a world that is already built.
    void Create(std::int32_t newSpriteCount, std::int32_t newFrameCount, std::int32_t newSheetCount,
                std::int32_t canvasWidth, std::int32_t canvasHeight);
    // Releases everything Create built and leaves the world empty, so that the
    // next Create builds it again.
    void Destroy();
    // A world for a window that changed its size: the canvas at the new size,
    // sprites and frame table as Create leaves them; the sheets, and so the
    // files they came from, stay as they were read. Nothing on an empty world.
    void Resize(std::int32_t canvasWidth, std::int32_t canvasHeight);
    void SetFrame(std::int32_t frame, std::int32_t sheet, std::int32_t centreX, std::int32_t centreY);
    void SetSpriteSize(std::int32_t sprite, std::int32_t newWidth, std::int32_t newHeight);
    // A frame index outside the table selects entry 0.
    void SetSpriteFrame(std::int32_t sprite, std::int32_t frame);
    void MoveSpriteTo(std::int32_t sprite, std::int32_t centreX, std::int32_t centreY);
    void ShowSprite(std::int32_t sprite, BYTE visible);
    // One render pass into the window's client area.
    void Render(HWND window);

    Sprite* sprites = nullptr;
    SpriteFrame* frames = nullptr;
    DibSurface* sheets = nullptr;
    DibSurface canvas;
    std::int32_t spriteCount = 0;
    std::int32_t frameCount = 0;
    std::int32_t sheetCount = 0;
    // Window pixels across one canvas pixel: the render pass copies each
    // rectangle enlarged this many times, nearest neighbour, so the canvas keeps
    // the logical size of a window that has `zoom` times as many pixels.
    std::int32_t zoom = 1;

private:
    void ColorCanvas();
    void MakeSpritesAndFrames(std::int32_t newSpriteCount, std::int32_t newFrameCount);
};

// The one sprite world of the process, built empty before the program starts
// and torn down at exit.
extern SpriteWorld World;
