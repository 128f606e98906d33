#include "DialogTemplate.h"

#include <cstring>

namespace platform {

namespace {

// Reads little-endian fields from a block, never past its end.
class TemplateReader {
public:
    TemplateReader(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool Word(WORD& value)
    {
        if (!data_ || offset_ > size_ || size_ - offset_ < 2)
            return false;
        value = static_cast<WORD>(data_[offset_] | (data_[offset_ + 1] << 8));
        offset_ += 2;
        return true;
    }

    bool Short(short& value)
    {
        WORD word;
        if (!Word(word))
            return false;
        value = static_cast<short>(word);
        return true;
    }

    bool Dword(DWORD& value)
    {
        WORD low, high;
        if (!Word(low) || !Word(high))
            return false;
        value = static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16);
        return true;
    }

    bool String(std::u16string& text)
    {
        text.clear();
        for (;;) {
            WORD c;
            if (!Word(c))
                return false;
            if (c == 0)
                return true;
            text.push_back(static_cast<char16_t>(c));
        }
    }

    // A field that is empty (0), an ordinal (0xFFFF, value) or a string.
    bool Name(TemplateName& name)
    {
        name = TemplateName{};
        WORD first;
        if (!Word(first))
            return false;
        if (first == 0)
            return true;
        if (first == 0xFFFF) {
            name.isOrdinal = true;
            return Word(name.ordinal);
        }
        name.text.push_back(static_cast<char16_t>(first));
        std::u16string rest;
        if (!String(rest))
            return false;
        name.text += rest;
        return true;
    }

    bool Bytes(std::size_t count, std::vector<unsigned char>& bytes)
    {
        if (count > size_ - offset_)
            return false;
        bytes.assign(data_ + offset_, data_ + offset_ + count);
        offset_ += count;
        return true;
    }

    std::size_t Offset() const { return offset_; }

    // Back to an offset already passed.
    bool Rewind(std::size_t offset)
    {
        if (offset > offset_)
            return false;
        offset_ = offset;
        return true;
    }

    bool AlignToDword()
    {
        const std::size_t aligned = (offset_ + 3) & ~static_cast<std::size_t>(3);
        // The last record may end without padding.
        offset_ = aligned <= size_ ? aligned : size_;
        return true;
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

} // namespace

bool ParseDialogTemplate(const unsigned char* data, std::size_t size, DialogTemplate& result)
{
    result = DialogTemplate{};
    if (!data || size < 18)
        return false;
    // An extended template starts with version 1 and signature 0xFFFF.
    if (data[0] == 1 && data[1] == 0 && data[2] == 0xFF && data[3] == 0xFF)
        return false;

    TemplateReader reader(data, size);
    WORD count = 0;
    if (!reader.Dword(result.style) || !reader.Dword(result.exStyle) || !reader.Word(count) ||
        !reader.Short(result.x) || !reader.Short(result.y) || !reader.Short(result.width) ||
        !reader.Short(result.height))
        return false;

    if (!reader.Name(result.menu) || !reader.Name(result.className) || !reader.String(result.caption))
        return false;
    if (result.style & DS_SETFONT) {
        if (!reader.Word(result.pointSize) || !reader.String(result.faceName))
            return false;
    }

    result.items.resize(count);
    for (DialogItemTemplate& item : result.items) {
        reader.AlignToDword();
        if (!reader.Dword(item.style) || !reader.Dword(item.exStyle) || !reader.Short(item.x) ||
            !reader.Short(item.y) || !reader.Short(item.width) || !reader.Short(item.height) ||
            !reader.Word(item.id) || !reader.Name(item.className) || !reader.Name(item.text))
            return false;
        // Creation data for the control's WM_CREATE: a size word giving the
        // number of bytes behind it, 0 for none. The control gets the block
        // size word first; the next record starts after the whole words of it.
        const std::size_t sizeWordAt = reader.Offset();
        WORD extra = 0;
        if (!reader.Word(extra))
            return false;
        if (extra != 0) {
            if (!reader.Rewind(sizeWordAt) || !reader.Bytes(2 + std::size_t{extra}, item.creationData) ||
                !reader.Rewind(sizeWordAt + 2 + (extra & ~std::size_t{1})))
                return false;
        }
    }
    return true;
}

} // namespace platform
