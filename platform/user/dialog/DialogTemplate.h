// SPDX-License-Identifier: MIT

// Standard (not extended) dialog templates, as windres stores them in RT_DIALOG
// resources: a header, the menu, class and caption, the font when DS_SETFONT is
// set, then one record per control, each aligned to four bytes.
#pragma once

#include "platform/win32.h"

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// A menu, class or text field: nothing, an ordinal (after 0xFFFF), or a
// zero-terminated UTF-16 string.
struct TemplateName {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::u16string text;
};

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, width = 0, height = 0;
    WORD id = 0;
    TemplateName className;
    TemplateName text;
    std::vector<unsigned char> creationData; // the size word and the bytes it counts; empty for none
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, width = 0, height = 0;
    TemplateName menu;
    TemplateName className;
    std::u16string caption;
    WORD pointSize = 0; // only with DS_SETFONT
    std::u16string faceName;
    std::vector<DialogItemTemplate> items;
};

// Parses `size` bytes; false (and `result` unspecified) when the bytes end
// early, or the template is an extended one.
bool ParseDialogTemplate(const unsigned char* data, std::size_t size, DialogTemplate& result);

} // namespace platform
