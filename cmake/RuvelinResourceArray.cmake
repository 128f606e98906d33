# SPDX-FileCopyrightText: 2026 The Ruvelin authors
# SPDX-License-Identifier: MIT

# cmake -DIMAGE=<file.res> -DOUTPUT=<file.cpp> -P RuvelinResourceArray.cmake
# Writes a source that holds the resource image as an array, behind the same
# accessor as the assembler's .incbin, for builds without an assembler.
file(READ ${IMAGE} hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUTPUT}
"#include <cstddef>
alignas(16) static const unsigned char ruvelinResourceImage[${size} + 1] = {
${bytes}0};
// The program's resource image (a .res file), found by the platform layer.
extern \"C\" const unsigned char* RuvelinResourceImage(std::size_t* size)
{
    *size = ${size};
    return ruvelinResourceImage;
}
")
