// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "sprite/SpriteWorld.h"

#include "sprite/BitmapFile.h"
#include "sprite/SheetReport.h"

#include <new>
#include <string>

SpriteWorld World;

SpriteWorld::~SpriteWorld()
{
    // Sprites point into the frame table and frames into the sheets, so they go
    // first; arrays are destroyed from their last element to their first.
    delete[] sprites;
    sprites = nullptr;
    delete[] frames;
    frames = nullptr;
    delete[] sheets;
    sheets = nullptr;
}

void SpriteWorld::Create(std::int32_t newSpriteCount, std::int32_t newFrameCount, std::int32_t newSheetCount,
                         std::int32_t canvasWidth, std::int32_t canvasHeight)
{
    if (sprites || frames || sheets)
        return;
    // Negative counts are taken as 0, so that every count matches its array.
    if (newSpriteCount < 0)
        newSpriteCount = 0;
    if (newFrameCount < 0)
        newFrameCount = 0;
    if (newSheetCount < 0)
        newSheetCount = 0;

    canvas.CreateBlank(canvasWidth, canvasHeight);

    sheets = new (std::nothrow) DibSurface[static_cast<std::size_t>(newSheetCount)];
    sheetCount = sheets ? newSheetCount : 0;
    for (std::int32_t i = 0; i < sheetCount; ++i) {
        sheets[i].Load(("SPPAT_R" + std::to_string(i)).c_str());
        ReportSheetFile(i);
    }

    ColorCanvas();
    MakeSpritesAndFrames(newSpriteCount, newFrameCount);
}

void SpriteWorld::ColorCanvas()
{
    // When sheet 0 could not be had (an unreadable replacement file), the canvas
    // takes its colours from the built-in sheet 0, so the other sheets still show
    // in their colours; without that too the sheet region stays black.
    DibSurface builtInSheet;
    const DibSurface* colorSource = &builtInSheet;
    if (sheetCount > 0 && !sheets[0].IsEmpty())
        colorSource = &sheets[0];
    else
        builtInSheet.Adopt(const_cast<BYTE*>(BuiltInDib("SPPAT_R0")));
    canvas.MergeColorTable(*colorSource);
    canvas.CreatePalette();
}

void SpriteWorld::MakeSpritesAndFrames(std::int32_t newSpriteCount, std::int32_t newFrameCount)
{
    sprites = new (std::nothrow) Sprite[static_cast<std::size_t>(newSpriteCount)];
    spriteCount = sprites ? newSpriteCount : 0;

    frames = new (std::nothrow) SpriteFrame[static_cast<std::size_t>(newFrameCount)];
    frameCount = frames ? newFrameCount : 0;
}

void SpriteWorld::Resize(std::int32_t canvasWidth, std::int32_t canvasHeight)
{
    if (!sheets)
        return;
    const std::int32_t keptSprites = spriteCount;
    const std::int32_t keptFrames = frameCount;
    // What the sprites saved lay on the old canvas: they start again, as new.
    delete[] sprites;
    sprites = nullptr;
    delete[] frames;
    frames = nullptr;
    canvas.CreateBlank(canvasWidth, canvasHeight);
    ColorCanvas();
    MakeSpritesAndFrames(keptSprites, keptFrames);
}

void SpriteWorld::Destroy()
{
    this->~SpriteWorld();
    new (this) SpriteWorld();
}

void SpriteWorld::SetFrame(std::int32_t frame, std::int32_t sheet, std::int32_t centreX, std::int32_t centreY)
{
    if (frame < 0 || frame >= frameCount || sheet < 0 || sheet >= sheetCount)
        return;
    frames[frame].sheet = &sheets[sheet];
    frames[frame].centreX = centreX;
    frames[frame].centreY = centreY;
}

void SpriteWorld::SetSpriteSize(std::int32_t sprite, std::int32_t newWidth, std::int32_t newHeight)
{
    if (sprite < 0 || sprite >= spriteCount)
        return;
    Sprite& s = sprites[sprite];
    s.width = newWidth;
    s.height = newHeight;
    s.halfWidth = newWidth / 2;
    s.halfHeight = newHeight / 2;
    s.saveUnder.CreateBlank(newWidth, newHeight);
    const std::int64_t threshold = std::int64_t{newWidth} * newHeight * 2;
    s.mergeThreshold = threshold > INT32_MAX   ? INT32_MAX
                       : threshold < INT32_MIN ? INT32_MIN
                                               : static_cast<std::int32_t>(threshold);
}

void SpriteWorld::SetSpriteFrame(std::int32_t sprite, std::int32_t frame)
{
    if (sprite < 0 || sprite >= spriteCount)
        return;
    if (frame < 0 || frame >= frameCount)
        frame = 0;
    // A world without a frame table leaves the sprite without a frame.
    sprites[sprite].currentFrame = frameCount > 0 ? &frames[frame] : nullptr;
}

void SpriteWorld::MoveSpriteTo(std::int32_t sprite, std::int32_t centreX, std::int32_t centreY)
{
    if (sprite < 0 || sprite >= spriteCount)
        return;
    Sprite& s = sprites[sprite];
    s.left = static_cast<std::int32_t>(std::int64_t{centreX} - s.halfWidth);
    s.top = static_cast<std::int32_t>(std::int64_t{centreY} - s.halfHeight);
}

void SpriteWorld::ShowSprite(std::int32_t sprite, BYTE visible)
{
    // The caller passes a valid index; another one is ignored rather than followed.
    if (sprite < 0 || sprite >= spriteCount)
        return;
    sprites[sprite].visible = visible;
}

void SpriteWorld::Render(HWND window)
{
    for (std::int32_t i = spriteCount - 1; i >= 0; --i)
        sprites[i].SaveAndDraw(canvas);

    HDC dc = GetDC(window);
    canvas.SelectPalette(dc);
    RealizePalette(dc);
    for (std::int32_t i = spriteCount - 1; i >= 0; --i)
        sprites[i].Blit(dc, canvas, zoom);
    ReleaseDC(window, dc);

    for (std::int32_t i = 0; i < spriteCount; ++i)
        sprites[i].Restore(canvas);
}
