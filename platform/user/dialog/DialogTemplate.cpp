// SPDX-License-Identifier: MIT
#include "DialogTemplate.h"

#include "platform/ByteReader.h"

#include <cstring>

namespace platform {

namespace {

// A zero-terminated UTF-16 string.
bool ReadString(ByteReader& reader, std::u16string& text)
{
    text.clear();
    while (reader.Ok()) {
        const char16_t c = reader.U16();
        if (c == 0)
            return reader.Ok();
        text.push_back(c);
    }
    return false;
}

// A field that is empty (0), an ordinal (0xFFFF, value) or a string.
bool ReadName(ByteReader& reader, TemplateName& name)
{
    name = TemplateName{};
    const WORD first = reader.U16At(reader.Offset());
    if (!reader.Ok())
        return false;
    if (first == 0)
        return reader.Skip(2);
    if (first == 0xFFFF) {
        reader.Skip(2);
        name.isOrdinal = true;
        name.ordinal = reader.U16();
        return reader.Ok();
    }
    return ReadString(reader, name.text);
}

} // namespace

bool ParseDialogTemplate(const unsigned char* data, std::size_t size, DialogTemplate& result)
{
    result = DialogTemplate{};
    if (!data || size < 18)
        return false;
    ByteReader reader(data, size);
    // An extended template starts with version 1 and signature 0xFFFF.
    if (reader.U16At(0) == 1 && reader.U16At(2) == 0xFFFF)
        return false;

    result.style = reader.U32();
    result.exStyle = reader.U32();
    const WORD count = reader.U16();
    result.x = reader.I16();
    result.y = reader.I16();
    result.width = reader.I16();
    result.height = reader.I16();
    if (!reader.Ok() || !ReadName(reader, result.menu) || !ReadName(reader, result.className) ||
        !ReadString(reader, result.caption))
        return false;
    if (result.style & DS_SETFONT) {
        result.pointSize = reader.U16();
        if (!ReadString(reader, result.faceName))
            return false;
    }

    // Each item takes 18 bytes at the least: more than the rest holds is a
    // truncated template, refused before any room is made for them.
    if (count > reader.Remaining() / 18)
        return false;
    result.items.resize(count);
    for (DialogItemTemplate& item : result.items) {
        reader.Align(4);
        item.style = reader.U32();
        item.exStyle = reader.U32();
        item.x = reader.I16();
        item.y = reader.I16();
        item.width = reader.I16();
        item.height = reader.I16();
        item.id = reader.U16();
        if (!reader.Ok() || !ReadName(reader, item.className) || !ReadName(reader, item.text))
            return false;
        // Creation data for the control's WM_CREATE: a size word giving the
        // number of bytes behind it, 0 for none. The control gets the block
        // size word first; the next record starts after the whole words of it.
        const std::size_t sizeWordAt = reader.Offset();
        const WORD extra = reader.U16();
        if (!reader.Ok())
            return false;
        if (extra != 0) {
            reader.Seek(sizeWordAt);
            const unsigned char* block = reader.Bytes(2 + std::size_t{extra});
            if (!block || !reader.Seek(sizeWordAt + 2 + (extra & ~std::size_t{1})))
                return false;
            item.creationData.assign(block, block + 2 + std::size_t{extra});
        }
    }
    return true;
}

} // namespace platform
