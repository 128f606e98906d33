// SPDX-License-Identifier: MIT

// The titles of our X11 windows, in the encodings window managers read.

#include "platform/host/x11/Title.h"
#include "platform/host/x11/Connection.h"
#include "platform/host/x11/X11.h"

#include <X11/Xatom.h>

#include <iconv.h>

#include <cstring>
#include <string>

namespace platform::host {

// Turns a UTF-8 title into the bytes that window managers read and stores it on the X window.
// SetX11Title writes the UTF-8 as given to one property, then tries Latin1Text for the other and
// falls back to CompoundText only when that fails. The converters share no state: each call opens
// and closes its own iconv descriptor.
std::string CompoundText(const std::string& utf8)
{
    std::string out;
    bool jisRight = false;
    iconv_t toJis = iconv_open("EUC-JP", "UTF-8");
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        size_t length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // A stray continuation byte or a sequence cut off by the end costs one '?' and one byte,
        // so decoding resumes at the very next byte.
        if (length == 0 || i + length > utf8.size()) {
            out += '?';
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: for C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) |
        // 0x29 gives 0xE9.
        unsigned long code = length == 1 ? lead : lead & (0x7F >> length);
        bool valid = true;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = valid && (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // Only the lead byte is skipped, so C3 41 becomes "?A" and the letter survives.
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code >= 0xA0 && code <= 0xFF) {
            // ASCII sits in the left half and leaves jisRight alone; only a Latin-1 character
            // after a JIS one needs the switch back.
            if (jisRight)
                out += "\x1b-A";
            jisRight = false;
            out += static_cast<char>(code);
        } else {
            char in[4];
            std::memcpy(in, utf8.data() + i, length);
            char jis[8];
            char* from = in;
            char* to = jis;
            size_t left = length, room = sizeof jis;
            // Two bytes led by A1 to FE are JIS X 0208. EUC-JP's half-width katakana (led by 8E)
            // and its three-byte JIS X 0212 codes fail this test and become '?'.
            const bool converted = toJis != reinterpret_cast<iconv_t>(-1) &&
                                   iconv(toJis, &from, &left, &to, &room) != static_cast<size_t>(-1) &&
                                   sizeof jis - room == 2 && static_cast<unsigned char>(jis[0]) >= 0xA1 &&
                                   static_cast<unsigned char>(jis[0]) <= 0xFE;
            if (converted) {
                if (!jisRight)
                    out += "\x1b$)B";
                jisRight = true;
                out.append(jis, 2);
            } else {
                out += '?';
            }
        }
        i += length;
    }
    if (toJis != reinterpret_cast<iconv_t>(-1))
        iconv_close(toJis);
    return out;
}

// Clears `latin1` first, so it stays empty on failure, including when iconv has no such converter.
bool Latin1Text(const std::string& utf8, std::string& latin1)
{
    latin1.clear();
    iconv_t toLatin1 = iconv_open("ISO-8859-1", "UTF-8");
    if (toLatin1 == reinterpret_cast<iconv_t>(-1))
        return false;
    // Latin-1 is never longer than its UTF-8.
    std::string out(utf8.size(), '\0');
    char* from = const_cast<char*>(utf8.data());
    char* to = out.data();
    size_t left = utf8.size(), room = out.size();
    const bool converted = iconv(toLatin1, &from, &left, &to, &room) != static_cast<size_t>(-1) && left == 0;
    iconv_close(toLatin1);
    // `room` is what was left unused: "é" takes two bytes in, leaves room 1, and yields one byte.
    if (converted)
        latin1.assign(out.data(), out.size() - room);
    return converted;
}

void SetX11Title(HostWindow* window, const char* title)
{
    Display* display = nullptr;
    ::Window x11Window = 0;
    if (!X11WindowOf(window, display, x11Window))
        return;
    // A null title sets both properties to empty text.
    const std::string text = title ? title : "";
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, x11Window, XInternAtom(display, "_NET_WM_NAME", False), utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    // WM_NAME for window managers that read only it: Latin-1 where that holds
    // the title, else COMPOUND_TEXT.
    std::string name;
    // The type must change together with the bytes, since readers decode WM_NAME by it.
    Atom type = XA_STRING;
    if (!Latin1Text(text, name)) {
        name = CompoundText(text);
        type = XInternAtom(display, "COMPOUND_TEXT", False);
    }
    XChangeProperty(display, x11Window, XA_WM_NAME, type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
    XFlush(display);
}

} // namespace platform::host
