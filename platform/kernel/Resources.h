// SPDX-License-Identifier: MIT

// The program's resources, read from the .res image embedded in the binary.
// For the rest of platform/: the dialog and icon code take their templates
// and groups from here.
#pragma once

#include "platform/win32.h"

#include <cstddef>
#include <string>

namespace platform {

// The one module: what GetModuleHandleA(NULL) returns and WinMain receives.
HINSTANCE ModuleInstance();

// True for the module's handle and for null, which both name the program.
bool IsProgramModule(HMODULE module);

struct ResourceBytes {
    const unsigned char* data = nullptr; // in place in the image, valid for the process's life
    std::size_t size = 0;
};

// A resource by type and name, each a MAKEINTRESOURCE id, "#123", or a
// string matched without regard to ASCII case; data is null when missing.
ResourceBytes FindResourceBytes(LPCSTR type, LPCSTR name);

// String `id` of the string tables, as counted UTF-16 in place; false when
// there is no such string or it is empty.
bool FindResourceString(UINT id, const WCHAR** text, std::size_t* length);

// UTF-16 as UTF-8, lone surrogates as U+FFFD.
std::string Utf16ToUtf8(const WCHAR* text, std::size_t length);

// UTF-8 as UTF-16; a byte that starts no valid sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(const std::string& text);

} // namespace platform
