// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#pragma once

// Reading the committed artwork in the tests: whole files into memory, the
// little-endian fields of their headers, and the frames of a sprite sheet as
// pictures top row first.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

inline constexpr int FrameSize = 64;
inline constexpr int KeyIndex = 10;
inline constexpr std::size_t FileHeaderSize = 14;
inline constexpr std::size_t PixelOffsetInDib = 40 + 256 * 4;

inline std::string ArtPath(const std::string& name) { return std::string(RUVELIN_ART_DIR) + "/" + name; }

inline std::vector<std::uint8_t> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::uint32_t U16At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return at + 2 <= b.size() ? std::uint32_t(b[at] | (b[at + 1] << 8)) : 0xFFFFFFFFu;
}

inline std::uint32_t U32At(const std::vector<std::uint8_t>& b, std::size_t at)
{
    return at + 4 <= b.size() ? U16At(b, at) | (U16At(b, at + 2) << 16) : 0xFFFFFFFFu;
}

// Which pixels of a frame belong to the star: the outline of the frame.
struct Outline {
    std::vector<bool> star = std::vector<bool>(FrameSize * FrameSize, false);

    bool At(int column, int row) const { return star[std::size_t(row) * FrameSize + column]; }
    void Set(int column, int row, bool value) { star[std::size_t(row) * FrameSize + column] = value; }
    bool operator==(const Outline&) const = default;

    Outline MirroredLeftRight() const
    {
        Outline out;
        for (int row = 0; row < FrameSize; ++row)
            for (int column = 0; column < FrameSize; ++column)
                out.Set(FrameSize - 1 - column, row, At(column, row));
        return out;
    }

    Outline TurnedHalfWay() const
    {
        Outline out;
        for (int row = 0; row < FrameSize; ++row)
            for (int column = 0; column < FrameSize; ++column)
                out.Set(FrameSize - 1 - column, FrameSize - 1 - row, At(column, row));
        return out;
    }

    int Count() const
    {
        int n = 0;
        for (bool b : star)
            n += b;
        return n;
    }

    // Pixels in which two outlines differ.
    int Difference(const Outline& other) const
    {
        int n = 0;
        for (std::size_t i = 0; i < star.size(); ++i)
            n += star[i] != other.star[i];
        return n;
    }
};

// One sprite sheet as stored: a bitmap file around a packed DIB.
class SheetFile {
public:
    explicit SheetFile(const std::string& name) : bytes_(ReadWholeFile(ArtPath(name + ".bmp"))) { }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::uint32_t DibU16(std::size_t at) const { return U16At(bytes_, FileHeaderSize + at); }
    std::uint32_t DibU32(std::size_t at) const { return U32At(bytes_, FileHeaderSize + at); }

    int Height() const { return int(DibU32(8)); }
    int FrameCount() const { return Height() / FrameSize; }

    // Whether the file holds every pixel a 64-wide sheet of its height needs.
    bool Complete() const
    {
        return Height() > 0 && Height() % FrameSize == 0 &&
               bytes_.size() >= FileHeaderSize + PixelOffsetInDib + std::size_t(Height()) * FrameSize;
    }

    // The colour table, 1024 bytes of blue, green, red, reserved.
    std::vector<std::uint8_t> ColourTable() const
    {
        if (bytes_.size() < FileHeaderSize + PixelOffsetInDib)
            return {};
        return std::vector<std::uint8_t>(bytes_.begin() + FileHeaderSize + 40,
                                         bytes_.begin() + FileHeaderSize + PixelOffsetInDib);
    }

    // Pixel of a frame, rows counted from the top of the frame. Rows are
    // stored bottom first, so frame 0 is the last 64 rows of the data.
    std::uint8_t Pixel(int frame, int column, int row) const
    {
        const int pictureRow = frame * FrameSize + row;
        const std::size_t storedRow = std::size_t(Height() - 1 - pictureRow);
        return bytes_[FileHeaderSize + PixelOffsetInDib + storedRow * FrameSize + std::size_t(column)];
    }

    Outline FrameOutline(int frame) const
    {
        Outline out;
        for (int row = 0; row < FrameSize; ++row)
            for (int column = 0; column < FrameSize; ++column)
                out.Set(column, row, Pixel(frame, column, row) != KeyIndex);
        return out;
    }

private:
    std::vector<std::uint8_t> bytes_;
};

} // namespace testsupport
