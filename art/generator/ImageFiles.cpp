// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "ImageFiles.h"

#include "ByteWriter.h"

#include <png.h>

namespace ruvelin::art {
namespace {

// Encodes pictures held in memory as complete bitmap, icon and PNG files, returned as bytes for
// the caller to write. The bitmap and icon encoders append their fields in file order through a
// ByteWriter and share InfoHeader, so sizes and offsets are computed before the data they
// describe. They also turn the rows over, from top first in memory to bottom first in the file.
// PNG encoding is left to libpng. Pixel vectors must hold an entry for each position that width
// and height promise.
constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;

// A positive height tells readers that the rows run from the bottom up, which the pixel loops of
// both callers must match.
void InfoHeader(ByteWriter& out, std::int32_t width, std::int32_t height, int bitCount, std::uint32_t sizeImage)
{
    out.U32(InfoHeaderSize);
    out.U32(std::uint32_t(width));
    out.U32(std::uint32_t(height));
    out.U16(1); // planes
    out.U16(std::uint32_t(bitCount));
    out.U32(0); // BI_RGB
    out.U32(sizeImage);
    out.U32(0); // pels per metre, x and y
    out.U32(0);
    out.U32(0); // colours used: all
    out.U32(0); // colours important: all
}

} // namespace

// The table is static, so the pointer stays valid and the caller must not free it.
const PaletteEntry* StandardSixteenColours()
{
    static const PaletteEntry colours[16] = {
        {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
        {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
        {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
    };
    return colours;
}

std::vector<std::uint8_t> EncodeBitmapFile(const IndexedImage& image, const Palette& palette)
{
    const std::uint32_t pixelBytes = std::uint32_t(image.width) * std::uint32_t(image.height);
    // 14 + 40 + 1024 = 1078 bytes come before the first pixel.
    const std::uint32_t offBits = FileHeaderSize + InfoHeaderSize + 256 * 4;
    ByteWriter out;
    out.U8('B');
    out.U8('M');
    out.U32(offBits + pixelBytes);
    out.U16(0);
    out.U16(0);
    out.U32(offBits);
    // A zero image size is allowed for uncompressed bitmaps.
    InfoHeader(out, image.width, image.height, 8, 0);
    // Colour table entries are stored blue first, with a fourth byte that stays zero.
    for (const PaletteEntry& e : palette.Entries()) {
        out.U8(e.blue);
        out.U8(e.green);
        out.U8(e.red);
        out.U8(0);
    }
    for (int row = image.height - 1; row >= 0; --row)
        for (int column = 0; column < image.width; ++column)
            out.U8(image.pixels[std::size_t(row) * image.width + column]);
    return out.Data();
}

std::vector<std::uint8_t> EncodeIconFile(const IndexedImage& image)
{
    // Two pixels share a byte in the colour picture; the mask has one bit a pixel, its rows filled
    // up to 4 bytes. A 32 x 32 icon has rows of 16 and 4 bytes, so 512 + 128 bytes of pixels and
    // 744 bytes with header and colours.
    const std::uint32_t xorRow = std::uint32_t(image.width) / 2;
    const std::uint32_t andRow = ((std::uint32_t(image.width) + 31) / 32) * 4;
    const std::uint32_t xorBytes = xorRow * std::uint32_t(image.height);
    const std::uint32_t andBytes = andRow * std::uint32_t(image.height);
    const std::uint32_t imageBytes = InfoHeaderSize + 16 * 4 + xorBytes + andBytes;
    ByteWriter out;
    // Icon directory with one entry.
    out.U16(0);
    out.U16(1); // icon
    out.U16(1); // one image
    // The directory has one byte for each side, so 256 is stored as 0, which the format reads as
    // 256.
    out.U8(std::uint32_t(image.width));
    out.U8(std::uint32_t(image.height));
    out.U8(16); // colours
    out.U8(0);
    out.U16(1); // planes
    out.U16(4); // bits per pixel
    out.U32(imageBytes);
    out.U32(6 + 16); // offset of the image
    // The image: a DIB of twice the height, colour picture then mask.
    InfoHeader(out, image.width, 2 * image.height, 4, xorBytes + andBytes);
    const PaletteEntry* colours = StandardSixteenColours();
    for (int i = 0; i < 16; ++i) {
        out.U8(colours[i].blue);
        out.U8(colours[i].green);
        out.U8(colours[i].red);
        out.U8(0);
    }
    for (int row = image.height - 1; row >= 0; --row) {
        for (int column = 0; column < image.width; column += 2) {
            const std::uint8_t* p = &image.pixels[std::size_t(row) * image.width + column];
            // The left pixel goes into the high half: indices 11 and 3 become 0xB3.
            out.U8(std::uint32_t((p[0] & 0x0F) << 4) | (p[1] & 0x0F));
        }
    }
    // Zero mask bits make every pixel opaque, so the icon's background shows as black.
    for (std::uint32_t i = 0; i < andBytes; ++i)
        out.U8(0);
    return out.Data();
}

std::vector<std::uint8_t> EncodePng(const RgbImage& image)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    png.format = PNG_FORMAT_RGB;
    // The first call only measures; libpng frees its own state after each.
    png_alloc_size_t size = 0;
    // With a null buffer libpng only stores the needed byte count in size. The row stride of 0
    // means rows follow one another without gaps.
    if (!png_image_write_to_memory(&png, nullptr, &size, 0, image.rgb.data(), 0, nullptr))
        return {};
    std::vector<std::uint8_t> bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.rgb.data(), 0, nullptr))
        return {};
    // The second call sets size to the bytes really written, so the buffer is cut to match.
    bytes.resize(size);
    return bytes;
}

} // namespace ruvelin::art
