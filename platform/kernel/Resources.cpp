// SPDX-License-Identifier: MIT

// Resources from a windres .res image: a run of records, each aligned to four
// bytes, holding data and header sizes, the type and the name (an ordinal
// after 0xFFFF or a zero-terminated UTF-16 string), the language and the
// data. Lookups hand out addresses inside the image; nothing is copied.

#include "Resources.h"

#include "platform/ByteReader.h"
#include "platform/Program.h"
#include "platform/kernel/IntegerName.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace platform {

namespace {

// A type or name: an ordinal, or an upper-case UTF-16 string.
struct ResourceId {
    // This flag picks which of the two fields below counts; a default ResourceId is ordinal 0.
    bool isOrdinal = true;
    WORD ordinal = 0;
    // ReadId and MakeId both fold a to z to upper case before storing, so operator== can compare
    // unit by unit.
    std::u16string text;

    // An ordinal never equals a string: ordinal 5 and the text "5" are different names.
    bool operator==(const ResourceId& other) const
    {
        return isOrdinal == other.isOrdinal && (isOrdinal ? ordinal == other.ordinal : text == other.text);
    }
};

// The address of an entry doubles as its HRSRC, so entries must not move or be added once the
// table is built.
struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    WORD language;
    const unsigned char* data;
    DWORD size;
};

char16_t UpperAscii(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// Reads a type or name: an ordinal (0xFFFF and a word) or a zero-terminated
// UTF-16 name; false when it runs past the header.
bool ReadId(platform::ByteReader& header, ResourceId& id)
{
    // U16At only peeks, so when this is a string its first unit is still there for the loop below.
    if (header.U16At(header.Offset()) == 0xFFFF) {
        header.Skip(2);
        id.isOrdinal = true;
        id.ordinal = header.U16();
        return header.Ok();
    }
    id.isOrdinal = false;
    id.text.clear();
    while (header.Ok()) {
        // A zero ends the name only while the reader is still Ok; one that comes from a failed
        // read must not pass for the terminator.
        const char16_t c = header.U16();
        if (c == 0)
            return header.Ok();
        id.text.push_back(UpperAscii(c));
    }
    return false;
}

class ResourceTable {
public:
    std::vector<ResourceEntry> entries;

    // Runs once, from Table(). Without an image the table stays empty and lookups simply find
    // nothing.
    ResourceTable()
    {
        try {
            std::size_t size = 0;
            const unsigned char* image = ProgramResourceImage(&size);
            if (image)
                Parse(image, size);
        } catch (...) {
            // Out of memory while indexing: keep what was indexed.
        }
    }

    // Language is not compared: if a type and name occur in several languages, the first record in
    // the image wins.
    const ResourceEntry* Find(const ResourceId& type, const ResourceId& name) const
    {
        for (const ResourceEntry& entry : entries)
            if (entry.type == type && entry.name == name)
                return &entry;
        return nullptr;
    }

    // Compares the handle with the address of each entry and never dereferences it, so an unknown
    // handle gives null instead of a wild read.
    const ResourceEntry* Check(HRSRC resource) const
    {
        for (const ResourceEntry& entry : entries)
            if (reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(&entry)) == resource)
                return &entry;
        return nullptr;
    }

private:
    // Indexes records up to the first malformed one; those before it stay usable.
    void Parse(const unsigned char* image, std::size_t size)
    {
        platform::ByteReader reader(image, size);
        while (reader.Has(8)) {
            const std::size_t at = reader.Offset();
            // Both sizes come from the image. The check below subtracts from what is left rather
            // than adding, and tests headerSize first, so that size - at - headerSize cannot wrap.
            const std::size_t dataSize = reader.U32();
            const std::size_t headerSize = reader.U32();
            // The fixed fields after the names take 16 bytes.
            if (headerSize < 8 + 4 + 4 + 16 || headerSize > size - at || dataSize > size - at - headerSize)
                return;
            // A reader confined to this header keeps a name without a terminator from running on
            // into the data.
            platform::ByteReader header(image + at, headerSize);
            header.Seek(8);
            ResourceEntry entry{};
            // Names can end off a four-byte boundary. An ordinal type takes bytes 8 to 11, and the
            // name "AB" with its terminator ends at 18, so the fixed fields start at 20.
            if (!ReadId(header, entry.type) || !ReadId(header, entry.name) || !header.Align(4) || !header.Has(16))
                return;
            // The language follows the four-byte data version and the two-byte memory flags.
            entry.language = header.U16At(header.Offset() + 6);
            entry.data = image + at + headerSize;
            entry.size = static_cast<DWORD>(dataSize);
            // The leading empty record (type and name 0, no data) marks the format.
            bool empty = dataSize == 0 && entry.type.isOrdinal && entry.type.ordinal == 0;
            if (!empty)
                entries.push_back(entry);
            // Rounds up to the next multiple of four: a record at 32 with a 32-byte header and 5
            // data bytes ends at 69, so the next starts at 72. The last record may lack its
            // padding, hence the min with size below.
            std::size_t next = at + headerSize + dataSize;
            next = (next + 3) & ~std::size_t(3);
            if (next <= at || !reader.Seek(std::min(next, size)))
                return;
        }
    }
};

// Never destroyed: resources stay valid for static destructors at exit.
const ResourceTable& Table()
{
    // Placement new into static storage registers no destructor, and the static pointer makes the
    // first call build the table exactly once.
    alignas(ResourceTable) static unsigned char storage[sizeof(ResourceTable)];
    static const ResourceTable* table = new (storage) ResourceTable;
    return *table;
}

// A type or name as the caller gives it: an id, "#123" or a string.
bool MakeId(LPCSTR given, ResourceId& id)
{
    // MAKEINTRESOURCE(0) is null as well, so it is refused here too.
    if (!given)
        return false;
    if (platform::IsIntegerName(given)) {
        id.isOrdinal = true;
        // The id is the pointer's value itself; there is no string behind it to read.
        id.ordinal = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(given));
        return true;
    }
    // "#123" becomes ordinal 123 and "#70000" fails as too large for a WORD. "#12a" stops at the
    // letter and is taken as an ordinary string below. Testing the limit at each digit also keeps
    // value from overflowing.
    if (given[0] == '#' && given[1] != '\0') {
        unsigned long value = 0;
        const char* digit = given + 1;
        for (; *digit >= '0' && *digit <= '9'; ++digit) {
            value = value * 10 + static_cast<unsigned long>(*digit - '0');
            if (value > 0xFFFF)
                return false;
        }
        if (*digit == '\0') {
            id.isOrdinal = true;
            id.ordinal = static_cast<WORD>(value);
            return true;
        }
    }
    // Names are compared as UTF-16; UTF-8 input is widened code point by code point.
    id.isOrdinal = false;
    id.text.clear();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(given);
    while (*p) {
        char32_t c = *p++;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        if (extra) {
            // Keeps the payload bits of the lead byte: five, four or three for one, two or three
            // following bytes. C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
            c &= 0x3F >> extra;
            // The terminating zero is no continuation byte, so a sequence cut short stops at the
            // end of the string.
            for (int i = 0; i < extra && (*p & 0xC0) == 0x80; ++i)
                c = (c << 6) | (*p++ & 0x3F);
        }
        // Splits into a surrogate pair, as the image stores it: U+1F600 leaves 0xF600, which gives
        // D83D and DE00.
        if (c >= 0x10000) {
            c -= 0x10000;
            id.text.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            id.text.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            id.text.push_back(UpperAscii(static_cast<char16_t>(c)));
        }
    }
    return true;
}

// Building the ids or the table can allocate; an exception ends here as "not found" and does not
// reach the Win32 entry points.
const ResourceEntry* Lookup(LPCSTR type, LPCSTR name)
{
    try {
        ResourceId typeId, nameId;
        if (!MakeId(type, typeId) || !MakeId(name, nameId))
            return nullptr;
        return Table().Find(typeId, nameId);
    } catch (...) {
        return nullptr;
    }
}

// Only the addresses of these two matter: they are distinct, non-null module handles, and their
// contents are never used.
char moduleTag;
char user32Tag;

// A module name as GetModuleHandleA takes it: the file name, in any case, with
// or without ".dll".
bool NamesModule(LPCSTR given, const char* module)
{
    // Only the given name is folded, so module must be in lower case. A shorter given name fails
    // at its terminator, before anything past it is read.
    std::size_t i = 0;
    for (; module[i]; ++i) {
        const char c = given[i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != module[i])
            return false;
    }
    // For "USER32.DLL" the loop matches six letters, and the part after the dot is then compared
    // with "dll" in the same way.
    return given[i] == '\0' || (given[i] == '.' && NamesModule(given + i + 1, "dll"));
}

} // namespace

HINSTANCE ModuleInstance() { return reinterpret_cast<HINSTANCE>(&moduleTag); }

// The user32 handle is not accepted, so resource calls made with it fail.
bool IsProgramModule(HMODULE module) { return module == nullptr || module == ModuleInstance(); }

ResourceBytes FindResourceBytes(LPCSTR type, LPCSTR name)
{
    const ResourceEntry* entry = Lookup(type, name);
    if (!entry)
        return ResourceBytes{};
    // A resource without bytes still has a non-null data pointer, so test data, not size, for
    // existence.
    return ResourceBytes{entry->data, entry->size};
}

bool FindResourceString(UINT id, const WCHAR** text, std::size_t* length)
{
    // Strings come in blocks of sixteen: block id / 16 + 1, each string a
    // length word and that many UTF-16 units.
    if (id > 0xFFFF)
        return false;
    // String 1000 is in block 1000 / 16 + 1 = 63, at index 1000 & 15 = 8.
    ResourceBytes block = FindResourceBytes(RT_STRING, MAKEINTRESOURCEA((id >> 4) + 1));
    if (!block.data)
        return false;
    platform::ByteReader reader(block.data, block.size);
    for (UINT index = 0;; ++index) {
        // Strings vary in length, so the earlier ones must be stepped over one by one. A block
        // that ends too soon fails the Ok check, which also ends the loop.
        const std::size_t count = reader.U16();
        const unsigned char* units = reader.Bytes(count * 2);
        if (!reader.Ok())
            return false;
        if (index == (id & 15)) {
            if (count == 0)
                return false;
            *text = reinterpret_cast<const WCHAR*>(units);
            *length = count;
            // The string has no terminator, so callers must go by length. Both outputs are set
            // only on success.
            return true;
        }
    }
}

std::string Utf16ToUtf8(const WCHAR* text, std::size_t length)
{
    std::string result;
    platform::ByteReader units(text, length * sizeof(WCHAR));
    for (std::size_t i = 0; i < length; ++i) {
        char32_t c = units.U16At(2 * i);
        // D83D DE00 joins to 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and the extra step of i
        // skips the low half. A surrogate still in c after this has no partner.
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length) {
            char32_t low = units.U16At(2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (c >= 0xD800 && c < 0xE000)
            c = 0xFFFD;
        if (c < 0x80) {
            result.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (c >> 6)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (c >> 12)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (c >> 18)));
            result.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return result;
}

std::u16string Utf8ToUtf16(const std::string& text)
{
    std::u16string result;
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        char32_t c = *p++;
        // The value -1 marks a byte that cannot start a sequence: a stray continuation byte, or F8
        // and above.
        int extra = c >= 0xF8 ? -1 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : c >= 0x80 ? -1 : 0;
        if (extra > 0) {
            c &= 0x3Fu >> extra;
            int read = 0;
            for (; read < extra && p < end && (*p & 0xC0) == 0x80; ++read)
                c = (c << 6) | (*p++ & 0x3F);
            // The bytes read so far stay consumed, so a broken sequence yields one U+FFFD: E2 82
            // 41 becomes U+FFFD and "A".
            if (read < extra || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
                extra = -1;
        }
        if (extra < 0) {
            result.push_back(u'\uFFFD');
        } else if (c >= 0x10000) {
            c -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(c));
        }
    }
    return result;
}

} // namespace platform

HMODULE WINAPI GetModuleHandleA(LPCSTR moduleName)
{
    // The program itself, and user32 for the calls a program looks up there
    // at run time because older Windows lacks them.
    if (!moduleName)
        return platform::ModuleInstance();
    return platform::NamesModule(moduleName, "user32") ? reinterpret_cast<HMODULE>(&platform::user32Tag) : nullptr;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName)
{
    // Only the user32 handle has functions to look up, and only by name, not by ordinal.
    if (module != reinterpret_cast<HMODULE>(&platform::user32Tag) || !procName || platform::IsIntegerName(procName))
        return nullptr;
    if (std::strcmp(procName, "GetDpiForWindow") == 0)
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(&GetDpiForWindow));
    return nullptr;
}

HRSRC WINAPI FindResourceA(HMODULE module, LPCSTR name, LPCSTR type)
{
    if (!platform::IsProgramModule(module))
        return nullptr;
    // Win32 passes the name before the type; Lookup takes the type first.
    const platform::ResourceEntry* entry = platform::Lookup(type, name);
    return reinterpret_cast<HRSRC>(const_cast<platform::ResourceEntry*>(entry));
}

HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource)
{
    if (!platform::IsProgramModule(module) || !resource)
        return nullptr;
    const platform::ResourceEntry* entry = platform::Table().Check(resource);
    // The image is never unloaded, so the resource's handle is its address.
    return entry ? const_cast<unsigned char*>(entry->data) : nullptr;
}

// LoadResource already returned the address of the data, so there is nothing to lock or release.
LPVOID WINAPI LockResource(HGLOBAL resourceData) { return resourceData; }

DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource)
{
    if (!platform::IsProgramModule(module) || !resource)
        return 0;
    const platform::ResourceEntry* entry = platform::Table().Check(resource);
    // Zero means either an unknown handle or a resource without data.
    return entry ? entry->size : 0;
}

int WINAPI LoadStringA(HINSTANCE instance, UINT id, LPSTR buffer, int bufferMax)
{
    if (!buffer || bufferMax <= 0)
        return 0;
    // Set before anything can fail, so a caller that ignores the result reads an empty string.
    buffer[0] = '\0';
    const WCHAR* text = nullptr;
    std::size_t length = 0;
    if (!platform::IsProgramModule(instance) || !platform::FindResourceString(id, &text, &length))
        return 0;
    try {
        std::string bytes = platform::Utf16ToUtf8(text, length);
        std::size_t count = bytes.size();
        if (count > static_cast<std::size_t>(bufferMax - 1)) {
            // With bufferMax 4, "abé" is 61 62 C3 A9 and count starts at 3. Byte 3 is a
            // continuation byte, so count drops to 2 and "ab" is stored.
            count = static_cast<std::size_t>(bufferMax - 1);
            // Cut before a character, not inside one.
            while (count > 0 && (static_cast<unsigned char>(bytes[count]) & 0xC0) == 0x80)
                --count;
        }
        std::memcpy(buffer, bytes.data(), count);
        buffer[count] = '\0';
        // The result counts UTF-8 bytes without the terminator, not characters.
        return static_cast<int>(count);
    } catch (...) {
        return 0;
    }
}
