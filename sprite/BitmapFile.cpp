// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "sprite/BitmapFile.h"

#include "platform/ByteReader.h"

#include "sprite/DibSurface.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr WORD FileHeaderType = 0x4D42; // "BM"
constexpr int FileHeaderSize = 14;
constexpr DWORD CoreHeaderSize = 12;
constexpr int CoreTrailingBytes = DibHeaderSize - static_cast<int>(CoreHeaderSize);

// The info headers that begin with the 40-byte one and only add fields that an
// uncompressed 8-bit picture does not use (masks, colour space).
bool IsInfoHeaderSize(std::uint32_t size)
{
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// Bytes read, with a failed read counted as none.
std::int64_t ReadBytes(HFILE file, void* destination, std::int64_t count)
{
    const long got = _hread(file, destination, static_cast<long>(count));
    return got < 0 ? 0 : std::min<std::int64_t>(got, count);
}

std::int64_t StrideOf(std::int64_t width) { return (width + 3) & ~std::int64_t{3}; }

// Pixel bytes the surface needs for that header: stride x |height|.
std::int64_t RowBytesOf(const BITMAPINFOHEADER& header)
{
    const std::int64_t height = header.biHeight;
    return StrideOf(header.biWidth) * (height < 0 ? -height : height);
}

// Pixel bytes a block of that header holds: enough for every row, and all of
// biSizeImage when the file gives more.
std::int64_t PixelBytesOf(const BITMAPINFOHEADER& header)
{
    return std::max<std::int64_t>(RowBytesOf(header), header.biSizeImage);
}

void FreeLocked(HGLOBAL memory)
{
    GlobalUnlock(memory);
    GlobalFree(memory);
}

// Swaps the rows of a picture stored top row first, so that the bottom row comes first.
void FlipRows(BYTE* pixels, std::int64_t stride, std::int64_t rows)
{
    for (std::int64_t top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels + top * stride, pixels + (top + 1) * stride, pixels + bottom * stride);
}

// Grows the block of ReadDibFile to hold the pixels, reads them from the file's
// position with one read straight into place and puts them bottom row first.
BYTE* ReadPixels(HFILE file, BYTE* dib)
{
    BITMAPINFOHEADER header;
    std::memcpy(&header, dib, sizeof header);
    const std::int64_t pixelBytes = PixelBytesOf(header);
    const std::int64_t total = DibPixelOffset + pixelBytes;

    HGLOBAL memory = GlobalHandle(dib);
    if (!memory)
        return nullptr;
    GlobalUnlock(memory);
    HGLOBAL grown = GlobalReAlloc(memory, static_cast<SIZE_T>(total), 0);
    if (!grown) {
        GlobalFree(memory);
        return nullptr;
    }
    dib = static_cast<BYTE*>(GlobalLock(grown));
    if (!dib) {
        GlobalFree(grown);
        return nullptr;
    }

    BYTE* pixels = dib + DibPixelOffset;
    const std::int64_t got = ReadBytes(file, pixels, header.biSizeImage);
    // Pixel data that ends early leaves black, never what the memory held.
    std::memset(pixels + got, 0, static_cast<std::size_t>(pixelBytes - got));

    if (header.biHeight < 0) {
        header.biHeight = -header.biHeight;
        FlipRows(pixels, StrideOf(header.biWidth), header.biHeight);
    }
    header.biSizeImage = static_cast<DWORD>(pixelBytes);
    std::memcpy(dib, &header, sizeof header);
    return dib;
}

DibFileOutcome lastOutcome;

// ReadDibFile, saying in `problem` why it gives null.
BYTE* ReadDibHeaders(HFILE file, DibFileProblem& problem, int& bitCount)
{
    problem = DibFileProblem::CannotRead;
    if (file == HFILE_ERROR)
        return nullptr;
    const LONG start = _llseek(file, 0, FILE_CURRENT);
    const LONG end = _llseek(file, 0, FILE_END);
    if (start < 0 || end < start || _llseek(file, start, FILE_BEGIN) != start)
        return nullptr;
    // Nothing in the file may make the reader allocate more than the file could fill.
    const std::int64_t fileBytes = std::int64_t{end} - start;

    BYTE fileHeader[FileHeaderSize];
    problem = DibFileProblem::TooShort;
    if (ReadBytes(file, fileHeader, FileHeaderSize) < FileHeaderSize)
        return nullptr;
    std::int64_t pixelOffset = 0;
    platform::ByteReader fileFields(fileHeader, sizeof fileHeader);
    if (fileFields.U16At(0) == FileHeaderType)
        pixelOffset = fileFields.U32At(10);
    else if (_llseek(file, start, FILE_BEGIN) != start)
        return problem = DibFileProblem::CannotRead, nullptr;

    BYTE info[DibHeaderSize];
    if (ReadBytes(file, info, DibHeaderSize) < DibHeaderSize)
        return nullptr;
    problem = DibFileProblem::CannotRead;
    platform::ByteReader fields(info, sizeof info);
    const std::uint32_t headerSize = fields.U32At(0);
    BITMAPINFOHEADER header{};
    const bool core = headerSize == CoreHeaderSize;
    if (core) {
        header.biWidth = fields.U16At(4);
        header.biHeight = fields.U16At(6);
        header.biPlanes = fields.U16At(8);
        header.biBitCount = fields.U16At(10);
        if (_llseek(file, -CoreTrailingBytes, FILE_CURRENT) < 0)
            return nullptr;
    } else if (IsInfoHeaderSize(headerSize)) {
        header.biWidth = fields.I32At(4);
        header.biHeight = fields.I32At(8);
        header.biPlanes = fields.U16At(12);
        header.biBitCount = fields.U16At(14);
        header.biCompression = fields.U32At(16);
        header.biSizeImage = fields.U32At(20);
        header.biXPelsPerMeter = fields.I32At(24);
        header.biYPelsPerMeter = fields.I32At(28);
        header.biClrUsed = fields.U32At(32);
        header.biClrImportant = fields.U32At(36);
        // The colour table follows the whole header, however long it is.
        if (headerSize > DibHeaderSize &&
            _llseek(file, static_cast<LONG>(headerSize - DibHeaderSize), FILE_CURRENT) < 0)
            return nullptr;
    } else {
        return problem = DibFileProblem::UnknownHeader, nullptr;
    }
    header.biSize = DibHeaderSize;

    // Only uncompressed 8-bit pictures can become surfaces.
    bitCount = header.biBitCount;
    if (header.biBitCount != 8)
        return problem = DibFileProblem::BitDepth, nullptr;
    if (header.biCompression != BI_RGB)
        return problem = DibFileProblem::Compressed, nullptr;
    if (header.biWidth <= 0 || header.biHeight == 0)
        return problem = DibFileProblem::NoPixels, nullptr;
    if (header.biClrUsed > static_cast<DWORD>(DibColorCount))
        return problem = DibFileProblem::TooManyColours, nullptr;
    const std::int64_t colorCount = header.biClrUsed ? header.biClrUsed : DibColorCount;
    if (header.biSizeImage == 0) {
        const std::int64_t rowBytes = RowBytesOf(header);
        if (rowBytes > std::numeric_limits<DWORD>::max())
            return problem = DibFileProblem::LargerThanFile, nullptr;
        header.biSizeImage = static_cast<DWORD>(rowBytes);
    }
    if (RowBytesOf(header) > fileBytes || std::int64_t{header.biSizeImage} > fileBytes)
        return problem = DibFileProblem::LargerThanFile, nullptr;
    // A file's apparent size bounds nothing (a sparse file has any size for
    // free), so the pixels are bounded by what a sheet can use.
    if (RowBytesOf(header) > MaxSheetPixelBytes)
        return problem = DibFileProblem::LargerThanSheet, nullptr;
    // Bytes past the last row are never shown; they are read only up to that bound.
    if (std::int64_t{header.biSizeImage} > MaxSheetPixelBytes)
        header.biSizeImage = static_cast<DWORD>(MaxSheetPixelBytes);
    header.biClrUsed = DibColorCount;

    problem = DibFileProblem::NoMemory;
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, DibPixelOffset);
    if (!memory)
        return nullptr;
    auto* dib = static_cast<BYTE*>(GlobalLock(memory));
    if (!dib) {
        GlobalFree(memory);
        return nullptr;
    }
    std::memcpy(dib, &header, sizeof header);

    // Entries the file does not give, or that it ends before, stay black.
    BYTE* table = dib + DibHeaderSize;
    std::memset(table, 0, DibColorCount * sizeof(RGBQUAD));
    if (core) {
        ReadBytes(file, table, 3 * colorCount);
        // From the last entry to the first, so that no triple is overwritten before it is read.
        for (std::int64_t i = colorCount - 1; i >= 0; --i) {
            const BYTE blue = table[3 * i], green = table[3 * i + 1], red = table[3 * i + 2];
            table[4 * i] = blue;
            table[4 * i + 1] = green;
            table[4 * i + 2] = red;
            table[4 * i + 3] = 0;
        }
    } else {
        ReadBytes(file, table, 4 * colorCount);
    }

    if (pixelOffset != 0) {
        const std::int64_t position = std::min<std::int64_t>(std::int64_t{start} + pixelOffset, end);
        if (_llseek(file, static_cast<LONG>(position), FILE_BEGIN) < 0) {
            FreeLocked(memory);
            problem = DibFileProblem::CannotRead;
            return nullptr;
        }
    }
    problem = DibFileProblem::None;
    return dib;
}

// OpenFile's codes for nothing of that name, and for no such folder on the way.
constexpr WORD ErrorFileNotFound = 2;
constexpr WORD ErrorPathNotFound = 3;

} // namespace

BYTE* ReadDibFile(HFILE file)
{
    DibFileProblem problem;
    int bitCount = 0;
    return ReadDibHeaders(file, problem, bitCount);
}

bool LoadDibFromFile(const char* name, BYTE** block)
{
    *block = nullptr;
    lastOutcome = DibFileOutcome{};
    if (!name)
        return false;
    OFSTRUCT openBuffer{};
    const HFILE file = OpenFile(name, &openBuffer, OF_READ);
    if (file == HFILE_ERROR) {
        // Something of that name that cannot be opened as a file, a folder or
        // a pipe, still takes the resource's place: only a name that is not
        // there at all lets the resource be used.
        if (openBuffer.nErrCode == 0 || openBuffer.nErrCode == ErrorFileNotFound ||
            openBuffer.nErrCode == ErrorPathNotFound)
            return false;
    }
    lastOutcome.found = true;
    std::memcpy(lastOutcome.path, openBuffer.szPathName, sizeof lastOutcome.path);
    lastOutcome.path[sizeof lastOutcome.path - 1] = '\0';
    if (file == HFILE_ERROR) {
        lastOutcome.problem = DibFileProblem::CannotOpen;
        return true;
    }
    BYTE* dib = ReadDibHeaders(file, lastOutcome.problem, lastOutcome.bitCount);
    if (dib) {
        *block = ReadPixels(file, dib);
        if (!*block)
            lastOutcome.problem = DibFileProblem::NoMemory;
    }
    _lclose(file);
    return true;
}

const DibFileOutcome& LastDibFileOutcome() { return lastOutcome; }

const BYTE* BuiltInDib(const char* name)
{
    if (!name)
        return nullptr;
    HMODULE module = GetModuleHandleA(nullptr);
    HRSRC resource = FindResourceA(module, name, RT_BITMAP);
    if (!resource)
        return nullptr;
    const DWORD size = SizeofResource(module, resource);
    const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, resource)));
    if (!data || !FitsSurfaceLayout(data, size))
        return nullptr;
    return data;
}
