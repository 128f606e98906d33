// SPDX-License-Identifier: MIT

// A window title in the encodings of WM_NAME.
#pragma once

#include <string>

namespace platform::host {

// A window title as COMPOUND_TEXT: ASCII as it is, Latin-1 in the right half
// (the text's initial designation), anything else through JIS X 0208 in the
// right half, announced by its escape sequence; what neither holds becomes
// '?'. Xlib's own converter follows the process's locale and, in the C
// locale, spells Japanese partly in a Chinese character set.
std::string CompoundText(const std::string& utf8);

// Whether every character of a UTF-8 text is in Latin-1; `latin1` gets it so.
bool Latin1Text(const std::string& utf8, std::string& latin1);

} // namespace platform::host
