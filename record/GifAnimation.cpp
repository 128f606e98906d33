// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "GifAnimation.h"

#include <gif_lib.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

namespace record {

namespace {

// The part of a frame that differs from the frame before it.
struct Box {
    int left = 0, top = 0, width = 0, height = 0;
};

// Finds the smallest rectangle that holds the differing pixels, by narrowing each changed row from
// both ends. Both frames must hold width * height indices. Changes at (1, 2) and (3, 5) give left
// 1, top 2, width 3, height 4; equal frames give a box of width 0.
Box ChangedBox(const std::vector<std::uint8_t>& previous, const std::vector<std::uint8_t>& current, int width,
               int height)
{
    // The edges start outside the picture on the wrong sides, so the first changed row replaces
    // them, and right still at -1 afterwards means that no row differed.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* a = previous.data() + static_cast<std::size_t>(y) * width;
        const std::uint8_t* b = current.data() + static_cast<std::size_t>(y) * width;
        if (std::memcmp(a, b, static_cast<std::size_t>(width)) == 0)
            continue;
        // The memcmp above has proved that the row holds a difference, so this scan and the one
        // from the right stop inside it without a bounds check.
        int first = 0;
        while (a[first] == b[first])
            ++first;
        int last = width - 1;
        while (a[last] == b[last])
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0)
        return {};
    return {left, top, right - left + 1, bottom - top + 1};
}

std::string GifError(const char* what, int code)
{
    const char* text = GifErrorString(code);
    return std::string(what) + ": " + (text ? text : "unknown giflib error");
}

} // namespace

GifAnimation::GifAnimation(int width, int height, int delayCentiseconds)
    : width(width), height(height), delay(delayCentiseconds)
{
}

bool GifAnimation::AddFrame(const std::vector<std::uint32_t>& pixels)
{
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height)
        return false;
    std::vector<std::uint8_t> frame(pixels.size());
    // Colours from this index on belong to the frame being added and are what a failed call takes
    // back.
    std::size_t knownColours = colours.size();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Drops the top byte, so 0xFF102030 and 0x00102030 count as one colour.
        std::uint32_t colour = pixels[i] & 0xFFFFFF;
        auto found = index.find(colour);
        if (found == index.end()) {
            if (colours.size() == 256) {
                // Undo this frame's new colours so that the animation stays as it was.
                for (std::size_t c = knownColours; c < colours.size(); ++c)
                    index.erase(colours[c]);
                colours.resize(knownColours);
                return false;
            }
            // The new index is the size before push_back, which keeps index and colours inverse to
            // each other: with three colours known, the fourth gets 3. The limit of 256 keeps it
            // within a byte.
            found = index.emplace(colour, static_cast<std::uint8_t>(colours.size())).first;
            colours.push_back(colour);
        }
        frame[i] = found->second;
    }
    frames.push_back(std::move(frame));
    return true;
}

bool GifAnimation::Write(const std::string& path, std::string& error) const
{
    if (frames.empty()) {
        error = "no frames to write";
        return false;
    }
    if (width > 65535 || height > 65535) {
        error = "a GIF is at most 65535 pixels wide and high";
        return false;
    }

    // An unused colour-map entry marks the pixels a frame leaves as they were,
    // which makes the later frames of a mostly still picture compress to little.
    const bool haveTransparent = colours.size() < 256;
    const int transparent = haveTransparent ? static_cast<int>(colours.size()) : NO_TRANSPARENT_COLOR;
    // A GIF colour map has a power of two entries: 5 colours and the transparent one need 6, so
    // the map gets 8. With 256 colours there is no transparent entry and the map is exactly full.
    int mapSize = 2;
    while (mapSize < static_cast<int>(colours.size()) + (haveTransparent ? 1 : 0))
        mapSize *= 2;

    // Opened here rather than by giflib, which would make the file readable by its owner only.
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file < 0) {
        error = "cannot create " + path + ": " + std::strerror(errno);
        return false;
    }
    int code = 0;
    GifFileType* gif = EGifOpenFileHandle(file, &code);
    if (!gif) {
        close(file);
        error = GifError(("cannot create " + path).c_str(), code);
        return false;
    }
    // Reads gif->Error before closing, because EGifCloseFile frees gif. Closing also closes the
    // descriptor, so no path after a successful open calls close itself.
    auto fail = [&](const char* what) {
        error = GifError(what, gif->Error);
        int ignored = 0;
        EGifCloseFile(gif, &ignored);
        return false;
    };

    ColorMapObject* map = GifMakeMapObject(mapSize, nullptr);
    if (!map)
        return fail("out of memory");
    for (std::size_t i = 0; i < colours.size(); ++i) {
        map->Colors[i].Red = static_cast<GifByteType>(colours[i] >> 16);
        map->Colors[i].Green = static_cast<GifByteType>(colours[i] >> 8);
        map->Colors[i].Blue = static_cast<GifByteType>(colours[i]);
    }
    // Selects GIF89a, the version that defines the extension blocks written below for looping,
    // delay and transparency.
    EGifSetGifVersion(gif, true);
    const int putScreen = EGifPutScreenDesc(gif, width, height, 8, 0, map);
    // giflib keeps its own copy of the map, so ours is freed here, ahead of the check, and neither
    // outcome leaks it.
    GifFreeMapObject(map);
    if (putScreen == GIF_ERROR)
        return fail("writing the screen descriptor");

    // NETSCAPE2.0 application extension: loop count 0, for ever.
    static const GifByteType loopForever[3] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0") == GIF_ERROR ||
        EGifPutExtensionBlock(gif, 3, loopForever) == GIF_ERROR || EGifPutExtensionTrailer(gif) == GIF_ERROR)
        return fail("writing the loop extension");

    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const std::vector<std::uint8_t>& frame = frames[f];
        Box box{0, 0, width, height};
        bool delta = f > 0;
        if (delta) {
            box = ChangedBox(frames[f - 1], frame, width, height);
            if (box.width == 0)
                box = {0, 0, 1, 1}; // nothing changed: one pixel keeps the frame and its delay
        }

        GraphicsControlBlock control{};
        // Leaves each drawn frame on the canvas, so the canvas equals frames[f - 1] when frame f
        // is drawn. The changed box and the transparent pixels both depend on that.
        control.DisposalMode = DISPOSE_DO_NOT;
        control.UserInputFlag = false;
        control.DelayTime = delay;
        // The first frame has nothing beneath it to show through, so it is written whole and
        // opaque.
        control.TransparentColor = delta ? transparent : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const std::size_t extensionLength = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extensionLength), extension) == GIF_ERROR)
            return fail("writing a graphics control extension");
        if (EGifPutImageDesc(gif, box.left, box.top, box.width, box.height, false, nullptr) == GIF_ERROR)
            return fail("writing an image descriptor");
        for (int y = box.top; y < box.top + box.height; ++y) {
            const std::size_t start = static_cast<std::size_t>(y) * width + box.left;
            for (int x = 0; x < box.width; ++x) {
                const std::uint8_t value = frame[start + x];
                // Inside the box, unchanged pixels become transparent, giving longer runs to
                // compress. With a full map they are written with their own index, which looks the
                // same.
                const bool same = delta && haveTransparent && frames[f - 1][start + x] == value;
                row[x] = same ? static_cast<GifPixelType>(transparent) : value;
            }
            if (EGifPutLine(gif, row.data(), box.width) == GIF_ERROR)
                return fail("writing image data");
        }
    }

    // Closing writes the trailer and flushes, so a full disk may show up only here. The reason
    // comes through code, since gif can no longer be read and fail would close it twice.
    if (EGifCloseFile(gif, &code) == GIF_ERROR) {
        error = GifError(("finishing " + path).c_str(), code);
        return false;
    }
    return true;
}

} // namespace record
