// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Bitmap files that take the place of the built-in bitmaps of the same name.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// The most pixel bytes a file may give: the largest sheet, one column of
// 32 frames of 64 x 64 pixels (64 x 2048, 128 KiB). A picture whose rows need
// more is refused, and pixel data past its rows is read only up to this, so
// that a sheet's block never exceeds 1064 bytes and this bound.
inline constexpr std::int64_t MaxSheetPixelBytes = std::int64_t{64} * 64 * 32;

// The file step of LoadDib: returns true when a file of exactly that name
// was found, and then *block holds the packed DIB read from it, or null when
// the file could not be opened or read. Returns false when the search finds
// nothing of that name.
//
// A block it gives is locked movable global memory in the one layout every
// surface relies on: a 40-byte header, 8 bits per pixel, BI_RGB, positive
// width and height, biClrUsed 256 with 256 colour entries, and at least
// stride x height pixel bytes 1064 bytes in. 8-bit files with fewer colours
// or stored top-down are converted to it; every other kind of file gives null.
bool LoadDibFromFile(const char* name, BYTE** block);

// Reads a bitmap file's headers and colour table from the file's current
// position: a locked global block of the 40-byte header and 256 colour entries
// (those the file does not give are zero), with the file left at the first
// pixel byte; or null when the file holds no 8-bit picture that fits in it
// and in MaxSheetPixelBytes.
BYTE* ReadDibFile(HFILE file);

// Why a file that the file step found gives no picture.
enum class DibFileProblem {
    None,            // a picture was read, or no file was found
    CannotOpen,      // something of the name that is no readable file: a folder, a pipe, a device
    TooShort,        // the file ends within its headers
    UnknownHeader,   // no bitmap header of a known size
    BitDepth,        // not 8 bits per pixel
    Compressed,      // 8 bits per pixel, but compressed
    NoPixels,        // a width of 0 or less, or a height of 0
    TooManyColours,  // more than 256 colour entries
    LargerThanFile,  // the pixel rows need more bytes than the file holds
    LargerThanSheet, // the pixel rows need more bytes than any sheet (MaxSheetPixelBytes)
    NoMemory,
    CannotRead, // a read or a move within the file failed
};

// What the last file step found: whether something of the name was found,
// the path the file search found it under, and why it gave no picture.
struct DibFileOutcome {
    bool found = false;
    DibFileProblem problem = DibFileProblem::None;
    int bitCount = 0; // the header's, for DibFileProblem::BitDepth
    char path[OFS_MAXPATHNAME] = {};
};

// The outcome of the last LoadDibFromFile (of this thread's sheet loads: the
// file step runs on one thread only).
const DibFileOutcome& LastDibFileOutcome();

// The program's own bitmap resource of that name, used in place; null when
// there is none or it does not fit the surface layout.
const BYTE* BuiltInDib(const char* name);
