// SPDX-License-Identifier: MIT

// Profile (.ini) files. Reading follows Win32: sections and keys match without
// regard to ASCII case, blanks around keys and values do not count, a value in
// matching quotes loses them. Writing edits the file's bytes rather than
// rewriting it from a parsed form, so every other section, key, comment and
// line ending stays exactly as it was, and replaces the file atomically, one
// writer of a folder at a time. Only a regular file of at most MaxProfileBytes
// is read or rewritten, and it is scanned line by line without a record per
// line, so memory stays of the order of the file.

#include "Profile.h"

#include "ConfigDirectory.h"
#include "platform/win32.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

enum class LineKind { Blank, Comment, Section, Key, Other };

// One line of the file: offsets into its bytes.
struct ProfileLine {
    std::size_t start; // first byte
    std::size_t end;   // end of the content, before the line ending
    std::size_t next;  // first byte of the next line
    LineKind kind;
    std::string_view name;  // section or key name, trimmed
    std::size_t valueStart; // key lines: the value, trimmed
    std::size_t valueEnd;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z')
            x = static_cast<unsigned char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = static_cast<unsigned char>(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// The file's bytes, read line by line where a look-up needs them: no record is
// kept per line, so that a file of many short lines costs no more memory than
// its bytes.
class ProfileText {
public:
    static constexpr std::size_t None = std::string::npos;

    std::string bytes;

    // The line that starts at `at`.
    ProfileLine LineAt(std::size_t at) const
    {
        std::size_t newline = bytes.find('\n', at);
        std::size_t next = newline == std::string::npos ? bytes.size() : newline + 1;
        std::size_t end = newline == std::string::npos ? bytes.size() : newline;
        if (end > at && bytes[end - 1] == '\r')
            --end;
        return Classify(at, end, next);
    }

    // The first line ending of the file, or Windows's when it has none.
    std::string LineEnding() const
    {
        std::size_t newline = bytes.find('\n');
        if (newline == std::string::npos)
            return "\r\n";
        return (newline > 0 && bytes[newline - 1] == '\r') ? "\r\n" : "\n";
    }

    std::string EndingOf(const ProfileLine& line) const { return bytes.substr(line.end, line.next - line.end); }

    // Start of the section's header line, or None.
    std::size_t FindSection(std::string_view section) const { return NextSection(0, &section); }

    // Start of the line after the section's last one: the next header, or the end.
    std::size_t SectionEnd(std::size_t header) const
    {
        const std::size_t next = NextSection(LineAt(header).next, nullptr);
        return next == None ? bytes.size() : next;
    }

    // A key line of the section; with `orBare`, also a line naming the key
    // without an '=' (which a read does not find but a deletion removes).
    bool FindKey(std::size_t header, std::string_view key, ProfileLine& found, bool orBare = false) const
    {
        const std::size_t end = SectionEnd(header);
        const std::size_t first = LineAt(header).next;
        if (orBare) {
            for (std::size_t at = first; at < end;) {
                const ProfileLine line = LineAt(at);
                if ((line.kind == LineKind::Key || line.kind == LineKind::Other) && SameName(line.name, key)) {
                    found = line;
                    return true;
                }
                at = line.next;
            }
            return false;
        }
        // Only lines with an '=' are key lines: the search goes from one to the next.
        for (std::size_t at = bytes.find('=', first); at != std::string::npos && at < end;) {
            const ProfileLine line = LineAt(LineStartOf(at));
            if (line.kind == LineKind::Key && SameName(line.name, key)) {
                found = line;
                return true;
            }
            at = bytes.find('=', line.next);
        }
        return false;
    }

    std::string_view Value(const ProfileLine& line) const
    {
        std::string_view value(bytes.data() + line.valueStart, line.valueEnd - line.valueStart);
        // A value in matching quotes is read without them.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }

private:
    // Start of the line that holds byte `at`.
    std::size_t LineStartOf(std::size_t at) const
    {
        const std::size_t newline = at == 0 ? std::string::npos : bytes.rfind('\n', at - 1);
        return newline == std::string::npos ? 0 : newline + 1;
    }

    // The first section header, of any name or of `name`, on a line that
    // starts at or after `from` (itself a line start); None when there is
    // none. It goes from one '[' to the next, so that a long run of other
    // lines costs no more than a search through its bytes.
    std::size_t NextSection(std::size_t from, const std::string_view* name) const
    {
        for (std::size_t at = bytes.find('[', from); at != std::string::npos;) {
            const std::size_t start = LineStartOf(at);
            bool onlyBlanksBefore = true;
            for (std::size_t i = start; i < at && onlyBlanksBefore; ++i)
                onlyBlanksBefore = IsBlank(bytes[i]);
            if (onlyBlanksBefore) {
                const ProfileLine line = LineAt(start);
                if (line.kind == LineKind::Section && (!name || SameName(line.name, *name)))
                    return start;
            }
            const std::size_t newline = bytes.find('\n', at);
            if (newline == std::string::npos)
                break;
            at = bytes.find('[', newline + 1);
        }
        return None;
    }

    ProfileLine Classify(std::size_t start, std::size_t end, std::size_t next) const
    {
        ProfileLine line{start, end, next, LineKind::Blank, {}, 0, 0};
        std::string_view content(bytes.data() + start, end - start);
        std::string_view trimmed = Trim(content);
        if (trimmed.empty())
            return line;
        if (trimmed.front() == ';') {
            line.kind = LineKind::Comment;
        } else if (trimmed.front() == '[' && trimmed.find(']') != std::string_view::npos) {
            line.kind = LineKind::Section;
            std::string_view inside = trimmed.substr(1);
            line.name = Trim(inside.substr(0, inside.find(']')));
        } else {
            std::size_t equals = content.find('=');
            if (equals == std::string_view::npos) {
                line.kind = LineKind::Other;
                line.name = trimmed;
            } else {
                line.kind = LineKind::Key;
                line.name = Trim(content.substr(0, equals));
                std::size_t valueStart = start + equals + 1;
                std::size_t valueEnd = end;
                while (valueStart < valueEnd && IsBlank(bytes[valueStart]))
                    ++valueStart;
                while (valueEnd > valueStart && IsBlank(bytes[valueEnd - 1]))
                    --valueEnd;
                line.valueStart = valueStart;
                line.valueEnd = valueEnd;
            }
        }
        return line;
    }
};

// A bare name lives in the configuration directory; a name with a path is
// used as given.
std::string ProfilePath(LPCSTR fileName)
{
    if (!fileName || !fileName[0])
        return std::string();
    if (std::strchr(fileName, '/'))
        return std::string(fileName);
    return platform::ConfigFilePath(fileName);
}

enum class ReadResult { Read, Missing, Failed };

// Why the last profile call that met a file it could not use failed.
platform::ProfileProblem lastProblem;

ReadResult Fail(const std::string& path, const std::string& reason)
{
    lastProblem.path = path;
    lastProblem.reason = reason;
    return ReadResult::Failed;
}

std::string KindOf(mode_t mode)
{
    switch (mode & S_IFMT) {
    case S_IFIFO:
        return "a named pipe, not a regular file";
    case S_IFSOCK:
        return "a socket, not a regular file";
    case S_IFBLK:
    case S_IFCHR:
        return "a device, not a regular file";
    case S_IFDIR:
        return "a directory, not a regular file";
    default:
        return "not a regular file";
    }
}

std::string TooLarge()
{
    return "larger than " + std::to_string(platform::MaxProfileBytes >> 20) + " MiB, more than a profile may hold";
}

// Reads the file at `path` when it is a regular file (or a link to one) of at
// most MaxProfileBytes. Anything else that stands there is not opened, so that
// no read waits for a writer or reaches a device; the open does not block
// either, for a file swapped for a FIFO after the look.
ReadResult ReadWhole(const std::string& path, std::string& bytes)
{
    bytes.clear();
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : Fail(path, std::strerror(errno));
    if (!S_ISREG(status.st_mode))
        return Fail(path, KindOf(status.st_mode));
    if (status.st_size > platform::MaxProfileBytes)
        return Fail(path, TooLarge());
    int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0)
        return errno == ENOENT ? ReadResult::Missing : Fail(path, std::strerror(errno));
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > platform::MaxProfileBytes) {
        ::close(descriptor);
        return Fail(path, !S_ISREG(status.st_mode) ? KindOf(status.st_mode) : TooLarge());
    }
    bytes.reserve(static_cast<std::size_t>(status.st_size));
    char chunk[65536];
    for (;;) {
        ssize_t got = ::read(descriptor, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            const int error = errno;
            ::close(descriptor);
            bytes.clear();
            return Fail(path, std::strerror(error));
        }
        if (got == 0)
            break;
        // A file that grows while it is read stops at the limit all the same.
        if (bytes.size() + static_cast<std::size_t>(got) > static_cast<std::size_t>(platform::MaxProfileBytes)) {
            ::close(descriptor);
            bytes.clear();
            bytes.shrink_to_fit();
            return Fail(path, TooLarge());
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(descriptor);
    return ReadResult::Read;
}

// A read of a file that is there but not used is said once, through the sink.
ReadResult ReadForLookup(const std::string& path, std::string& bytes)
{
    const ReadResult result = ReadWhole(path, bytes);
    if (result == ReadResult::Failed && platform::ProfileReportSink)
        platform::ProfileReportSink(lastProblem.path.c_str(), lastProblem.reason.c_str());
    return result;
}

bool WriteAll(int descriptor, const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (wrote < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

// The file a write replaces: the one a symbolic link names, else the path.
std::string TargetOf(const std::string& path)
{
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) {
        const std::filesystem::path resolved = std::filesystem::canonical(path, error);
        if (!error)
            return resolved.string();
    }
    return path;
}

std::string DirectoryOf(const std::string& target)
{
    const std::filesystem::path directory = std::filesystem::path(target).parent_path();
    return directory.empty() ? std::string(".") : directory.string();
}

// An exclusive advisory lock on the folder of a profile file, held from the
// read of a write to its rename, so that writers in other processes do not
// read the file while one of them is replacing it and lose each other's
// changes. Readers need no lock: they see the old file or the new one. On a
// file system without such locks the write goes ahead unlocked.
class FolderLock {
public:
    explicit FolderLock(const std::string& directory)
    {
        descriptor_ = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor_ < 0)
            return;
        int result;
        do
            result = ::flock(descriptor_, LOCK_EX);
        while (result != 0 && errno == EINTR);
        held_ = result == 0;
    }
    ~FolderLock()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_); // releases the lock
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Held() const { return held_; }

private:
    int descriptor_ = -1;
    bool held_ = false;
};

// Replaces `target` by `bytes` so that a reader, or the file after a crash,
// has either the old content or the new, never a part: a temporary file in the
// same folder, flushed, then renamed over the old one. Under the folder's lock
// the temporary file has one fixed name per target, so that one left by a
// writer killed half-way is taken over by the next write instead of piling
// up; without the lock it gets a name of its own.
bool ReplaceFile(const std::string& target, const std::string& bytes, bool existed, bool locked)
{
    const std::string directory = DirectoryOf(target);
    const std::string base = std::filesystem::path(target).filename().string();
    std::string temporary;
    int descriptor = -1;
    if (locked) {
        temporary = (std::filesystem::path(directory) / ("." + base + ".tmp")).string();
        for (int attempt = 0; attempt < 2 && descriptor < 0; ++attempt) {
            descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            // Only a writer that died left it there: no writer alive has it now.
            if (descriptor < 0 && errno == EEXIST)
                ::unlink(temporary.c_str());
            else if (descriptor < 0)
                break;
        }
    } else {
        const std::string pattern = (std::filesystem::path(directory) / ("." + base + ".XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        descriptor = ::mkstemp(name.data());
        temporary = name.data();
    }
    if (descriptor < 0)
        return false;
    mode_t mode = 0;
    struct stat status;
    if (existed && ::stat(target.c_str(), &status) == 0) {
        mode = status.st_mode & 07777;
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    bool written = ::fchmod(descriptor, mode) == 0 && WriteAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    written = (::close(descriptor) == 0) && written;
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        errno = error; // the caller says why
        return false;
    }
    // Make the rename itself durable.
    int directoryDescriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryDescriptor >= 0) {
        ::fsync(directoryDescriptor);
        ::close(directoryDescriptor);
    }
    return true;
}

// Text up to the first line break: a value or name may not split a line.
std::string OneLine(LPCSTR text)
{
    std::string line(text);
    std::size_t breakAt = line.find_first_of("\r\n");
    if (breakAt != std::string::npos)
        line.resize(breakAt);
    return line;
}

// Copies a list of zero-terminated names, ending with an extra zero, the way
// GetPrivateProfileStringA lists sections or keys: a list that does not fit
// is cut and the result is size - 2.
DWORD CopyList(const std::vector<std::string>& names, LPSTR returned, DWORD size)
{
    if (size < 2) {
        returned[0] = '\0';
        return 0;
    }
    DWORD at = 0;
    for (const std::string& name : names) {
        if (at + name.size() + 1 > size - 1) {
            DWORD room = size - 1 - at;
            if (room > 0) {
                std::memcpy(returned + at, name.data(), room - 1);
                returned[at + room - 1] = '\0';
            }
            returned[size - 1] = '\0';
            return size - 2;
        }
        std::memcpy(returned + at, name.data(), name.size());
        at += static_cast<DWORD>(name.size());
        returned[at++] = '\0';
    }
    returned[at] = '\0';
    return at == 0 ? 0 : at;
}

DWORD CopyValue(std::string_view value, LPSTR returned, DWORD size)
{
    std::size_t count = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(returned, value.data(), count);
    returned[count] = '\0';
    return static_cast<DWORD>(count);
}

// The value of `key` in `section` of the file, or false when the file, the
// section or the key is missing.
bool LookupValue(LPCSTR section, LPCSTR key, LPCSTR fileName, std::string& value)
{
    ProfileText text;
    std::string path = ProfilePath(fileName);
    if (path.empty() || ReadForLookup(path, text.bytes) != ReadResult::Read)
        return false;
    std::size_t header = text.FindSection(section);
    if (header == ProfileText::None)
        return false;
    ProfileLine found;
    if (!text.FindKey(header, key, found))
        return false;
    value = std::string(text.Value(found));
    return true;
}

// The names of the file's sections, or of one section's keys.
std::vector<std::string> ListNames(LPCSTR section, LPCSTR fileName)
{
    std::vector<std::string> names;
    ProfileText text;
    std::string path = ProfilePath(fileName);
    if (path.empty() || ReadForLookup(path, text.bytes) != ReadResult::Read)
        return names;
    if (!section) {
        for (std::size_t at = 0; at < text.bytes.size();) {
            const ProfileLine line = text.LineAt(at);
            if (line.kind == LineKind::Section)
                names.emplace_back(line.name);
            at = line.next;
        }
        return names;
    }
    std::size_t header = text.FindSection(section);
    if (header == ProfileText::None)
        return names;
    std::size_t end = text.SectionEnd(header);
    for (std::size_t at = text.LineAt(header).next; at < end;) {
        const ProfileLine line = text.LineAt(at);
        if (line.kind == LineKind::Key)
            names.emplace_back(line.name);
        at = line.next;
    }
    return names;
}

} // namespace

DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR returned, DWORD size,
                                      LPCSTR fileName)
{
    if (!returned || size == 0)
        return 0;
    std::string_view fallback = defaultValue ? std::string_view(defaultValue) : std::string_view();
    // Windows drops the default's trailing blanks, not its leading ones.
    while (!fallback.empty() && IsBlank(fallback.back()))
        fallback.remove_suffix(1);
    try {
        if (!section || !key)
            return CopyList(ListNames(section, fileName), returned, size);
        std::string value;
        if (LookupValue(section, key, fileName, value))
            return CopyValue(value, returned, size);
    } catch (...) {
        returned[0] = '\0';
        return 0;
    }
    return CopyValue(fallback, returned, size);
}

UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    std::string text;
    try {
        if (!section || !key || !LookupValue(section, key, fileName, text))
            return static_cast<UINT>(defaultValue);
    } catch (...) {
        return static_cast<UINT>(defaultValue);
    }
    // An empty value counts as missing, as on Windows.
    if (text.empty())
        return static_cast<UINT>(defaultValue);
    const char* value = text.c_str();
    // Blanks, an optional sign, an optional 0x, 0o or 0b base prefix, then
    // digits up to the first character that is not one.
    const char* at = value;
    while (IsBlank(*at))
        ++at;
    bool negative = false;
    if (*at == '-' || *at == '+')
        negative = *at++ == '-';
    UINT base = 10;
    if (at[0] == '0' && (at[1] == 'x' || at[1] == 'X')) {
        base = 16;
        at += 2;
    } else if (at[0] == '0' && (at[1] == 'o' || at[1] == 'O')) {
        base = 8;
        at += 2;
    } else if (at[0] == '0' && (at[1] == 'b' || at[1] == 'B')) {
        base = 2;
        at += 2;
    }
    UINT result = 0;
    for (;; ++at) {
        UINT digit = (*at >= '0' && *at <= '9')   ? static_cast<UINT>(*at - '0')
                     : (*at >= 'a' && *at <= 'f') ? static_cast<UINT>(*at - 'a' + 10)
                     : (*at >= 'A' && *at <= 'F') ? static_cast<UINT>(*at - 'A' + 10)
                                                  : 99u;
        if (digit >= base)
            break;
        result = result * base + digit;
    }
    return negative ? 0u - result : result;
}

BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR fileName)
{
    lastProblem = platform::ProfileProblem{};
    if (!section)
        return FALSE;
    try {
        if (fileName && fileName[0] && !std::strchr(fileName, '/') && !platform::EnsureConfigDirectory()) {
            const int error = errno;
            const std::string directory = platform::ConfigDirectory();
            if (directory.empty())
                Fail(fileName, "no folder for it: neither XDG_CONFIG_HOME nor HOME is an absolute path");
            else
                Fail(directory + "/" + fileName, std::string("its folder cannot be made: ") + std::strerror(error));
            return FALSE;
        }
        std::string path = ProfilePath(fileName);
        if (path.empty())
            return FALSE;
        // Writes through a symbolic link go to the file it names.
        const std::string target = TargetOf(path);
        FolderLock lock(DirectoryOf(target));
        ProfileText text;
        ReadResult read = ReadWhole(target, text.bytes);
        if (read == ReadResult::Failed)
            return FALSE;
        std::string& bytes = text.bytes;
        bool changed = false;
        std::string ending = text.LineEnding();
        std::size_t header = text.FindSection(section);
        bool haveSection = header != ProfileText::None;

        if (!key) {
            // Delete the section: its header and every line up to the next one.
            if (haveSection) {
                bytes.erase(header, text.SectionEnd(header) - header);
                changed = true;
            }
        } else if (!value) {
            ProfileLine found;
            if (haveSection && text.FindKey(header, key, found, true)) {
                bytes.erase(found.start, found.next - found.start);
                changed = true;
            }
        } else {
            // Windows stores the value without its leading blanks.
            while (IsBlank(*value))
                ++value;
            std::string newValue = OneLine(value);
            std::string entry = OneLine(key) + "=" + newValue;
            ProfileLine found;
            if (haveSection && text.FindKey(header, key, found)) {
                changed = bytes.compare(found.valueStart, found.valueEnd - found.valueStart, newValue) != 0;
                if (changed)
                    bytes.replace(found.valueStart, found.valueEnd - found.valueStart, newValue);
            } else if (haveSection) {
                // After the section's last key, before the blank lines that close it.
                ProfileLine last = text.LineAt(header);
                const std::size_t end = text.SectionEnd(header);
                for (std::size_t at = last.next; at < end;) {
                    const ProfileLine line = text.LineAt(at);
                    if (line.kind == LineKind::Key || line.kind == LineKind::Other)
                        last = line;
                    at = line.next;
                }
                // A last line ended by a lone CR has no line break to copy.
                std::string lineEnding = text.EndingOf(last);
                if (lineEnding.empty() || lineEnding.back() != '\n')
                    lineEnding = ending;
                bytes.insert(last.end, lineEnding + entry);
                changed = true;
            } else {
                // A lone CR at the end is completed, so that it stays the
                // last line's ending rather than joining its value.
                if (!bytes.empty() && bytes.back() == '\r')
                    bytes += '\n';
                else if (!bytes.empty() && bytes.back() != '\n')
                    bytes += ending;
                bytes += "[" + OneLine(section) + "]" + ending + entry + ending;
                changed = true;
            }
        }
        if (!changed)
            return TRUE;
        if (!ReplaceFile(target, bytes, read == ReadResult::Read, lock.Held())) {
            Fail(target, std::string("cannot be written: ") + std::strerror(errno));
            return FALSE;
        }
        return TRUE;
    } catch (...) {
        try {
            Fail(fileName ? fileName : "", "not enough memory to write it");
        } catch (...) {
            // Without memory the reason stays unsaid.
        }
        return FALSE;
    }
}

namespace platform {

void (*ProfileReportSink)(const char* path, const char* reason) = nullptr;

const ProfileProblem& LastProfileProblem() { return lastProblem; }

} // namespace platform
