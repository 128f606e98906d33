// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// What the program tells the layer about itself on hosts other than Windows:
// its name, which names its configuration folder (~/.config/ruvelin) and the
// sockets and window properties by which its processes find each other, and
// its resource image.
#include "platform/Program.h"

const char ProgramName[] = "ruvelin";

// The build embeds each binary's .res image behind this accessor; a binary
// without resources has none.
extern "C" __attribute__((weak)) const unsigned char* RuvelinResourceImage(std::size_t* size);

const unsigned char* ProgramResourceImage(std::size_t* size)
{
    if (RuvelinResourceImage)
        return RuvelinResourceImage(size);
    if (size)
        *size = 0;
    return nullptr;
}
