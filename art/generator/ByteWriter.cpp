// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "ByteWriter.h"

#include <fstream>

namespace ruvelin::art {

// Replaces the file at the path with the bytes as they are, binary mode keeping line-end bytes
// untranslated; a missing folder is not created.
bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

} // namespace ruvelin::art
