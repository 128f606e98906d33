// SPDX-License-Identifier: MIT

// A bounds-checked reader of little-endian binary data held in memory: the
// resource image, dialog templates, icons, bitmap files and DIB headers.
// Header-only, so that the code shared with the Windows build (sprite/) uses
// it too.
//
// Every read checks the bounds. A read that does not fit returns 0 and marks
// the reader failed; once failed it stays failed, so a parser can read a run
// of fields and check Ok() once.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

class ByteReader {
public:
    ByteReader(const void* data, std::size_t size)
        : data_(static_cast<const unsigned char*>(data)), size_(data ? size : 0)
    {
    }

    bool Ok() const { return ok_; }
    std::size_t Size() const { return size_; }
    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return size_ - offset_; }
    // Whether `count` more bytes follow the current offset.
    bool Has(std::size_t count) const { return ok_ && count <= size_ - offset_; }
    const unsigned char* Data() const { return data_; }

    // Moves to an offset from the start; false (and failed) past the end.
    bool Seek(std::size_t offset)
    {
        if (!ok_ || offset > size_)
            return Fail();
        offset_ = offset;
        return true;
    }
    bool Skip(std::size_t count) { return Has(count) ? Seek(offset_ + count) : Fail(); }
    // Moves to the next multiple of `alignment` counted from the start.
    bool Align(std::size_t alignment)
    {
        const std::size_t rest = offset_ % alignment;
        return rest == 0 || Skip(alignment - rest);
    }

    std::uint8_t U8() { return static_cast<std::uint8_t>(Read(1)); }
    std::uint16_t U16() { return static_cast<std::uint16_t>(Read(2)); }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Read(4)); }
    std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
    std::int32_t I32() { return static_cast<std::int32_t>(U32()); }

    // Fields at an offset from the start, without moving.
    std::uint16_t U16At(std::size_t offset) { return static_cast<std::uint16_t>(ReadAt(offset, 2)); }
    std::uint32_t U32At(std::size_t offset) { return static_cast<std::uint32_t>(ReadAt(offset, 4)); }
    std::int32_t I32At(std::size_t offset) { return static_cast<std::int32_t>(U32At(offset)); }

    // The address of the next `count` bytes, in place, and moves past them;
    // null (and failed) when they do not fit.
    const unsigned char* Bytes(std::size_t count)
    {
        if (!Has(count)) {
            Fail();
            return nullptr;
        }
        const unsigned char* at = data_ + offset_;
        offset_ += count;
        return at;
    }

private:
    bool Fail()
    {
        ok_ = false;
        return false;
    }

    std::uint32_t ReadAt(std::size_t offset, std::size_t count)
    {
        if (!ok_ || offset > size_ || count > size_ - offset) {
            Fail();
            return 0;
        }
        std::uint32_t value = 0;
        for (std::size_t i = 0; i < count; ++i)
            value |= static_cast<std::uint32_t>(data_[offset + i]) << (8 * i);
        return value;
    }

    std::uint32_t Read(std::size_t count)
    {
        const std::uint32_t value = ReadAt(offset_, count);
        if (ok_)
            offset_ += count;
        return value;
    }

    const unsigned char* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
    bool ok_ = true;
};

} // namespace platform
