// Bitmap files that take the place of the built-in bitmaps of the same name.
#pragma once

#include "platform/win32.h"

// The file step of LoadDib: returns true when a file of exactly that name
// opened, and then *block holds the packed DIB read from it, or null when the
// file could not be read. Returns false when no file of that name opens.
bool LoadDibFromFile(const char* name, BYTE** block);
