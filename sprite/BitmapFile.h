// Bitmap files that take the place of the built-in bitmaps of the same name.
#pragma once

#include "platform/win32.h"

// The file step of LoadDib: returns true when a file of exactly that name
// opened, and then *block holds the packed DIB read from it, or null when the
// file could not be read. Returns false when no file of that name opens.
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
// pixel byte; or null when the file holds no 8-bit picture that fits in it.
BYTE* ReadDibFile(HFILE file);

// The program's own bitmap resource of that name, used in place; null when
// there is none or it does not fit the surface layout.
const BYTE* BuiltInDib(const char* name);
