// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "ImageFiles.h"

#include "ByteWriter.h"

#include <array>

namespace ruvelin::art {
namespace {

constexpr std::uint32_t FileHeaderSize = 14;
constexpr std::uint32_t InfoHeaderSize = 40;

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

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i)
        c = table[(c ^ data[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void PngChunk(ByteWriter& out, const char type[5], const std::vector<std::uint8_t>& body)
{
    out.U32BigEndian(std::uint32_t(body.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.Bytes(typed);
    out.U32BigEndian(Crc32(typed.data(), typed.size()));
}

} // namespace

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
    const std::uint32_t offBits = FileHeaderSize + InfoHeaderSize + 256 * 4;
    ByteWriter out;
    out.U8('B');
    out.U8('M');
    out.U32(offBits + pixelBytes);
    out.U16(0);
    out.U16(0);
    out.U32(offBits);
    InfoHeader(out, image.width, image.height, 8, 0);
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
            out.U8(std::uint32_t((p[0] & 0x0F) << 4) | (p[1] & 0x0F));
        }
    }
    for (std::uint32_t i = 0; i < andBytes; ++i)
        out.U8(0);
    return out.Data();
}

std::vector<std::uint8_t> EncodePng(const RgbImage& image)
{
    ByteWriter out;
    const std::uint8_t signature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    for (std::uint8_t b : signature)
        out.U8(b);

    ByteWriter header;
    header.U32BigEndian(std::uint32_t(image.width));
    header.U32BigEndian(std::uint32_t(image.height));
    header.U8(8); // bit depth
    header.U8(2); // RGB
    header.U8(0); // deflate
    header.U8(0); // adaptive filtering
    header.U8(0); // no interlace
    PngChunk(out, "IHDR", header.Data());

    // Scanlines, each with filter type 0.
    std::vector<std::uint8_t> raw;
    const std::size_t stride = std::size_t(image.width) * 3;
    for (int row = 0; row < image.height; ++row) {
        raw.push_back(0);
        raw.insert(raw.end(), image.rgb.begin() + std::ptrdiff_t(row * stride),
                   image.rgb.begin() + std::ptrdiff_t((row + 1) * stride));
    }
    ByteWriter zlib;
    zlib.U8(0x78);
    zlib.U8(0x01);
    std::size_t at = 0;
    do {
        const std::size_t length = raw.size() - at < 65535 ? raw.size() - at : 65535;
        const bool last = at + length == raw.size();
        zlib.U8(last ? 1 : 0);
        zlib.U16(std::uint32_t(length));
        zlib.U16(std::uint32_t(~length & 0xFFFF));
        for (std::size_t i = 0; i < length; ++i)
            zlib.U8(raw[at + i]);
        at += length;
    } while (at < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (std::uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    zlib.U32BigEndian((b << 16) | a);
    PngChunk(out, "IDAT", zlib.Data());
    PngChunk(out, "IEND", {});
    return out.Data();
}

} // namespace ruvelin::art
