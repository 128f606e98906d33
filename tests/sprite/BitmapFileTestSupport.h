// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Bitmap files built byte by byte for the tests, and a private current
// directory to put them in.
#pragma once

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

enum class Header { Info, Core, V5, Odd };

// What goes into a file. Pixels are a pattern of their place, the colour
// entries a pattern of their index, so that any misplaced byte shows.
struct FileShape {
    bool fileHeader = true;
    bool offBitsGiven = true;
    Header header = Header::Info;
    std::int32_t width = 61;
    std::int32_t height = 10; // negative: stored top row first
    WORD bitCount = 8;
    DWORD compression = BI_RGB;
    DWORD clrUsed = 0;      // as written in the header
    int colours = 256;      // colour entries written
    DWORD sizeImage = 0;    // as written in the header
    std::uint32_t gap = 0;  // bytes between the colour table and the pixels
    std::int64_t keep = -1; // the file is cut to this many bytes
};

inline BYTE PixelPattern(std::int64_t x, std::int64_t y) { return static_cast<BYTE>((x * 7 + y * 13) % 251 + 1); }

inline RGBQUAD ColourPattern(int index)
{
    return RGBQUAD{static_cast<BYTE>(index), static_cast<BYTE>(255 - index), static_cast<BYTE>(index ^ 0x5A), 0};
}

inline std::int64_t StrideOf(std::int64_t width) { return (width + 3) & ~std::int64_t{3}; }

// Position of pixel (x, y) in the pixel data as the file stores it.
inline std::int64_t StreamIndex(const FileShape& shape, std::int64_t x, std::int64_t y)
{
    const std::int64_t rows = shape.height < 0 ? -std::int64_t{shape.height} : shape.height;
    const std::int64_t row = shape.height < 0 ? y : rows - 1 - y;
    return row * StrideOf(shape.width) + x;
}

inline void Put16(std::vector<BYTE>& out, std::uint32_t value)
{
    out.push_back(static_cast<BYTE>(value));
    out.push_back(static_cast<BYTE>(value >> 8));
}

inline void Put32(std::vector<BYTE>& out, std::uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

inline std::vector<BYTE> BuildFile(const FileShape& shape)
{
    std::vector<BYTE> info;
    const bool core = shape.header == Header::Core;
    if (core) {
        Put32(info, 12);
        Put16(info, static_cast<std::uint32_t>(shape.width));
        Put16(info, static_cast<std::uint32_t>(shape.height));
        Put16(info, 1);
        Put16(info, shape.bitCount);
    } else {
        const std::uint32_t size = shape.header == Header::V5 ? 124 : shape.header == Header::Odd ? 44 : 40;
        Put32(info, size);
        Put32(info, static_cast<std::uint32_t>(shape.width));
        Put32(info, static_cast<std::uint32_t>(shape.height));
        Put16(info, 1);
        Put16(info, shape.bitCount);
        Put32(info, shape.compression);
        Put32(info, shape.sizeImage);
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, shape.clrUsed);
        Put32(info, 0);
        // The rest of a longer header: masks and colour space, unused at 8 bits.
        while (info.size() < size)
            info.push_back(0xEE);
    }
    for (int i = 0; i < shape.colours; ++i) {
        const RGBQUAD colour = ColourPattern(i);
        info.push_back(colour.rgbBlue);
        info.push_back(colour.rgbGreen);
        info.push_back(colour.rgbRed);
        if (!core)
            info.push_back(0);
    }
    info.insert(info.end(), shape.gap, 0xCC);

    std::vector<BYTE> file;
    if (shape.fileHeader) {
        file.push_back('B');
        file.push_back('M');
        Put32(file, 0);
        Put32(file, 0);
        Put32(file, shape.offBitsGiven ? static_cast<std::uint32_t>(14 + info.size()) : 0);
    }
    file.insert(file.end(), info.begin(), info.end());

    // Pixel data: a picture of modest size is written whole, a huge one that
    // only its header claims is not.
    const std::int64_t rows = shape.height < 0 ? -std::int64_t{shape.height} : shape.height;
    const std::int64_t rowBytes = (std::int64_t{shape.bitCount} * shape.width + 31) / 32 * 4;
    if (shape.width > 0 && rows > 0 && rowBytes * rows <= (1 << 20)) {
        std::vector<BYTE> pixels(static_cast<std::size_t>(rowBytes * rows), 0);
        if (shape.bitCount == 8) {
            for (std::int64_t y = 0; y < rows; ++y)
                for (std::int64_t x = 0; x < shape.width; ++x)
                    pixels[static_cast<std::size_t>(StreamIndex(shape, x, y))] = PixelPattern(x, y);
        }
        file.insert(file.end(), pixels.begin(), pixels.end());
    }
    if (shape.keep >= 0 && static_cast<std::size_t>(shape.keep) < file.size())
        file.resize(static_cast<std::size_t>(shape.keep));
    return file;
}

inline void WriteFile(const std::string& name, const std::vector<BYTE>& bytes)
{
    std::FILE* file = std::fopen(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    if (!bytes.empty()) {
        ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), file), bytes.size());
    }
    ASSERT_EQ(std::fclose(file), 0);
}

// The handle that the next file opened gets. Handles are handed out lowest
// free first, so it comes out the same after a load only when the load closed
// its file.
inline HFILE NextFileHandle()
{
    OFSTRUCT openBuffer{};
    const HFILE probe = OpenFile("probe", &openBuffer, OF_READ);
    if (probe != HFILE_ERROR)
        _lclose(probe);
    return probe;
}

// A fresh, empty current directory for the length of a test.
class PrivateDirectory {
public:
    PrivateDirectory()
    {
        std::error_code error;
        previous = std::filesystem::current_path(error);
        const auto base = std::filesystem::temp_directory_path(error);
        for (int attempt = 0; attempt < 1000; ++attempt) {
            auto candidate = base / ("ruvelin-bitmaps-" + std::to_string(attempt) + "-" +
                                     std::to_string(reinterpret_cast<std::uintptr_t>(this) & 0xFFFFF));
            if (std::filesystem::create_directory(candidate, error)) {
                path = candidate;
                break;
            }
        }
        if (!path.empty())
            std::filesystem::current_path(path, error);
    }
    ~PrivateDirectory()
    {
        std::error_code error;
        std::filesystem::current_path(previous, error);
        if (!path.empty())
            std::filesystem::remove_all(path, error);
    }
    bool Ready() const { return !path.empty(); }

private:
    std::filesystem::path previous;
    std::filesystem::path path;
};

} // namespace testsupport
