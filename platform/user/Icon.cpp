// SPDX-License-Identifier: MIT

// Icons: LoadIconA, and the icons of the program's resources decoded for the
// static control that shows them (the group's best image for a size, as
// 0xAARRGGBB pixels). Handles of the system's cursor and icon are addresses of
// static objects; those of the program's resources are one shared record per
// resource group, as LoadIconA gives the same handle for the same name.

#include "Icon.h"

#include "platform/ByteReader.h"
#include "platform/kernel/IntegerName.h"
#include "platform/kernel/Resources.h"

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

namespace platform {

namespace {

// Rounds a row up to whole 32-bit words, since DIB rows are padded to four bytes. A 17-pixel row
// of 24 bits has 408 bits: (408 + 31) / 32 = 13 words, so 52 bytes for 51 bytes of pixels.
std::size_t RowBytes(int width, int bitCount)
{
    return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32) * 4;
}

struct SystemImage {
    int id;
};
// The two hold the same number but are separate objects, so the cursor's handle and the icon's
// handle have different addresses.
SystemImage systemArrow{32512};
SystemImage systemApplicationIcon{32512};

// A handle is the address of one of these records, so a record has to stay where it is for as long
// as a handle to it may be in use.
struct ResourceImage {
    HRSRC group;
};
std::map<HRSRC, std::unique_ptr<ResourceImage>>& ResourceImages()
{
    // Allocated once and not freed, so the handles stay valid even while static objects are being
    // destroyed at exit.
    static auto* images = new std::map<HRSRC, std::unique_ptr<ResourceImage>>();
    return *images;
}

} // namespace

HCURSOR SystemArrowCursor() { return reinterpret_cast<HCURSOR>(&systemArrow); }

HICON LoadResourceImage(HINSTANCE instance, LPCSTR name, LPCSTR groupType)
{
    HRSRC group = FindResourceA(instance, name, groupType);
    if (!group)
        return nullptr;
    // The first request for a group creates an empty slot and fills it below; later ones find the
    // same record and so return the same handle.
    auto& slot = ResourceImages()[group];
    if (!slot)
        slot = std::make_unique<ResourceImage>(ResourceImage{group});
    return reinterpret_cast<HICON>(slot.get());
}

// Checks the header and the whole layout first, then reads the pixels through raw pointers without
// further bounds checks, apart from the palette index.
bool DecodeIconImage(const unsigned char* data, std::size_t size, IconPixels& icon)
{
    // Cleared before any check, so a failed decode leaves an empty icon and not the pixels of an
    // earlier one.
    icon = IconPixels{};
    ByteReader header(data, size);
    const std::uint32_t headerSize = header.U32At(0);
    const std::int32_t width = header.I32At(4);
    const std::int32_t doubledHeight = header.I32At(8);
    const int bitCount = header.U16At(14);
    const std::uint32_t compression = header.U32At(16);
    const std::uint32_t coloursUsed = header.U32At(32);
    // The limits on width and height also keep the size arithmetic below small enough not to
    // overflow.
    if (!header.Ok() || header.Size() < 40 || headerSize < 40 || headerSize > size || width <= 0 || width > 256 ||
        doubledHeight <= 0 || doubledHeight > 512 || doubledHeight % 2 != 0 || compression != BI_RGB)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24 && bitCount != 32)
        return false;
    // The header's height counts the colour rows and the mask rows together: 64 means an icon 32
    // rows high.
    const int height = doubledHeight / 2;

    std::size_t paletteEntries = 0;
    // A colour count of zero means the full palette for the depth, so 16 entries at 4 bits. Depths
    // above 8 bits keep zero entries, and their pixels then start right after the header.
    if (bitCount <= 8)
        paletteEntries = coloursUsed ? coloursUsed : (1u << bitCount);
    if (paletteEntries > 256)
        return false;
    const std::size_t paletteOffset = headerSize;
    const std::size_t colourOffset = paletteOffset + paletteEntries * 4;
    const std::size_t colourRow = RowBytes(width, bitCount);
    const std::size_t maskRow = RowBytes(width, 1);
    const std::size_t maskOffset = colourOffset + colourRow * static_cast<std::size_t>(height);
    // The first test makes sure that the subtraction in the second cannot wrap. As the mask comes
    // last, passing both means that the palette and the colour rows fit as well.
    if (maskOffset > size || maskRow * static_cast<std::size_t>(height) > size - maskOffset)
        return false;

    icon.width = width;
    icon.height = height;
    icon.pixels.assign(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        // Rows are stored bottom first.
        const unsigned char* colours = data + colourOffset + colourRow * static_cast<std::size_t>(height - 1 - y);
        const unsigned char* mask = data + maskOffset + maskRow * static_cast<std::size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            std::uint32_t rgb = 0;
            std::uint32_t alpha = 255;
            if (bitCount <= 8) {
                const int perByte = 8 / bitCount;
                // The leftmost pixel sits in the highest bits of its byte. At 4 bits, x = 0 gives
                // a shift of 4 and x = 1 a shift of 0.
                const int shift = (perByte - 1 - x % perByte) * bitCount;
                const unsigned index = (colours[x / perByte] >> shift) & ((1u << bitCount) - 1);
                // A palette may be shorter than the depth allows, so an index past its end stays
                // black instead of reading into the pixel data.
                if (index < paletteEntries) {
                    const unsigned char* entry = data + paletteOffset + index * 4;
                    rgb = (static_cast<std::uint32_t>(entry[2]) << 16) | (entry[1] << 8) | entry[0];
                }
            } else {
                const unsigned char* pixel = colours + static_cast<std::size_t>(x) * (bitCount / 8);
                rgb = (static_cast<std::uint32_t>(pixel[2]) << 16) | (pixel[1] << 8) | pixel[0];
                // Alpha is reduced to two values to keep the promise of IconPixels: 127 becomes 0
                // and 128 becomes 255.
                if (bitCount == 32)
                    alpha = pixel[3] >= 128 ? 255 : 0;
            }
            const bool transparent = (mask[x / 8] >> (7 - x % 8)) & 1;
            // At 32 bits the pixel's own alpha byte decides and the mask is ignored; at the other
            // depths a set mask bit makes the pixel transparent.
            if (transparent && bitCount != 32)
                alpha = 0;
            icon.pixels[static_cast<std::size_t>(y) * width + x] = (alpha << 24) | rgb;
        }
    }
    return true;
}

bool LoadIconPixels(WORD groupId, int size, IconPixels& icon)
{
    icon = IconPixels{};
    const ResourceBytes group = FindResourceBytes(RT_GROUP_ICON, MAKEINTRESOURCEA(groupId));
    ByteReader reader(group.data, group.size);
    const std::size_t count = reader.U16At(4);
    // Ok() comes first so that the subtraction is not reached for a group too short to hold its
    // 6-byte header. The last test keeps all 14-byte entries inside the data.
    if (!reader.Ok() || count == 0 || count > (group.size - 6) / 14)
        return false;

    int best = -1;
    int bestDistance = 0;
    int bestDepth = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned char* entry = group.data + 6 + i * 14;
        // The width is stored in one byte, where 0 stands for 256.
        const int width = entry[0] ? entry[0] : 256;
        const int depth = reader.U16At(6 + i * 14 + 6);
        const int distance = std::abs(width - size);
        // For a size of 48, widths 32 and 64 are both 16 away, so the deeper image wins; if the
        // depths are equal too, the earlier entry stays.
        if (best < 0 || distance < bestDistance || (distance == bestDistance && depth > bestDepth)) {
            best = static_cast<int>(i);
            bestDistance = distance;
            bestDepth = depth;
        }
    }
    // The first entry is always accepted and the count is not zero, so best is a valid index here.
    const WORD imageId = reader.U16At(6 + static_cast<std::size_t>(best) * 14 + 12);
    const ResourceBytes image = FindResourceBytes(RT_ICON, MAKEINTRESOURCEA(imageId));
    return DecodeIconImage(image.data, image.size, icon);
}

} // namespace platform

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name)
{
    // Without an instance, every integer name gives the same system icon, and a string name gives
    // null.
    if (!instance)
        return platform::IsIntegerName(name) ? reinterpret_cast<HICON>(&platform::systemApplicationIcon) : nullptr;
    return platform::LoadResourceImage(instance, name, RT_GROUP_ICON);
}
