// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Takes any bytes as a profile file, reads keys from it with small and normal
// buffers, then writes to it (replace, new key, new section, deletions) and
// checks what each write did: shared by the profile fuzzer and the test that
// replays its corpus.
#pragma once

#include "platform/win32.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

namespace testsupport {

enum class Checks {
    // Our layer: every write edits the file's bytes in place, and nothing else.
    Layout,
    // Windows rewrites the file in its own layout: reads must not fail and a
    // written value must read back.
    ReadBack,
};

namespace detail {

inline bool WriteBytes(const std::string& path, const std::string& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

inline std::string ReadBytes(const std::string& path)
{
    std::string bytes;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    char chunk[4096];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.append(chunk, got);
    std::fclose(file);
    return bytes;
}

inline std::string Trim(const std::string& text)
{
    std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

inline std::string Upper(std::string text)
{
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// The section header lines of a file, as they stand (without line endings),
// sorted: a line whose text, blanks aside, starts with '[' and holds a ']'.
inline std::vector<std::string> HeaderLines(const std::string& bytes)
{
    std::vector<std::string> headers;
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t newline = bytes.find('\n', at);
        std::size_t end = newline == std::string::npos ? bytes.size() : newline;
        std::string line = bytes.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::string trimmed = Trim(line);
        if (!trimmed.empty() && trimmed[0] == '[' && trimmed.find(']') != std::string::npos)
            headers.push_back(line);
        at = newline == std::string::npos ? bytes.size() : newline + 1;
    }
    std::sort(headers.begin(), headers.end());
    return headers;
}

inline std::string HeaderName(const std::string& line)
{
    std::string trimmed = Trim(line);
    return Trim(trimmed.substr(1, trimmed.find(']') - 1));
}

// How much of `before` and `after` is the same from the front and from the
// back, without the two parts overlapping in either.
struct Unchanged {
    std::size_t front;
    std::size_t back;
};

inline Unchanged Compare(const std::string& before, const std::string& after)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    Unchanged same{0, 0};
    while (same.front < shorter && before[same.front] == after[same.front])
        ++same.front;
    while (same.front + same.back < shorter &&
           before[before.size() - 1 - same.back] == after[after.size() - 1 - same.back])
        ++same.back;
    return same;
}

// A string read with GetPrivateProfileStringA into a buffer of `size` bytes
// followed by guard bytes; an empty `fault` when the call kept to its buffer.
struct Read {
    std::string text;
    DWORD result = 0;
    std::string fault;
};

inline Read ReadString(LPCSTR section, LPCSTR key, LPCSTR fallback, DWORD size, const std::string& path, Checks checks)
{
    constexpr std::size_t guard = 16;
    constexpr char guardByte = '\x5a';
    std::vector<char> buffer(size + guard, guardByte);
    Read read;
    read.result = GetPrivateProfileStringA(section, key, fallback, buffer.data(), size, path.c_str());
    for (std::size_t i = size; i < buffer.size(); ++i)
        if (buffer[i] != guardByte) {
            read.fault = "wrote past a buffer of " + std::to_string(size) + " bytes";
            return read;
        }
    if (size == 0) {
        if (read.result != 0)
            read.fault = "gave a length for a buffer of no bytes";
        return read;
    }
    if (read.result >= size) {
        read.fault = "gave length " + std::to_string(read.result) + " for a buffer of " + std::to_string(size);
        return read;
    }
    if (std::find(buffer.begin(), buffer.begin() + size, '\0') == buffer.begin() + size) {
        read.fault = "left a buffer of " + std::to_string(size) + " bytes unterminated";
        return read;
    }
    // Windows ends a cut list of names where it likes; a value ends at the length.
    if (checks == Checks::Layout && section && key && buffer[read.result] != '\0') {
        read.fault = "value does not end at the length given";
        return read;
    }
    read.text.assign(buffer.data(), read.result);
    return read;
}

// The names GetPrivateProfileStringA lists (sections, or one section's keys).
inline std::vector<std::string> SplitList(const std::string& list)
{
    std::vector<std::string> names;
    std::size_t at = 0;
    while (at < list.size()) {
        std::size_t end = list.find('\0', at);
        if (end == std::string::npos)
            end = list.size();
        names.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return names;
}

class Exercise {
public:
    Exercise(const std::string& directory, const std::string& input, Checks checks)
        : directory_(directory), input_(input), checks_(checks)
    {
    }

    // An empty string when every check held; otherwise what went wrong.
    std::string Run()
    {
        Reads();
        if (!fault_.empty())
            return fault_;
        Writes();
        return fault_;
    }

private:
    static constexpr const char* Missing = "\x01missing";
    static constexpr const char* SaverSection = "Screen Saver.Ruvelin";
    static constexpr const char* SaverKey = "EVENT_FREQ";

    // A fresh file with the input bytes, under a new name each time: Windows
    // keeps the last profile file it read and may not notice a rewrite.
    std::string FreshFile()
    {
        static unsigned files = 0;
        std::string name = "profile" + std::to_string(++files) + ".ini";
        std::string path = (std::filesystem::path(directory_) / name).string();
        if (!WriteBytes(path, input_))
            Fail("could not write the input file");
        return path;
    }

    void Fail(const std::string& what)
    {
        if (fault_.empty())
            fault_ = what;
    }

    std::string Value(LPCSTR section, LPCSTR key, const std::string& path, const char* step)
    {
        Read read = ReadString(section, key, Missing, 512, path, checks_);
        if (!read.fault.empty())
            Fail(std::string(step) + ": " + read.fault);
        return read.text;
    }

    void Reads()
    {
        const std::string path = FreshFile();
        // Names taken from the input itself: its first line, and pieces of it.
        std::string firstLine = input_.substr(0, std::min(input_.find_first_of("\r\n"), std::size_t{64}));
        std::string head = input_.substr(0, std::min(input_.size(), std::size_t{16}));
        const std::vector<std::string> sections = SplitList(ReadString(nullptr, nullptr, "", 4096, path, checks_).text);
        if (!sections.empty())
            section_ = sections.front();
        if (!sections.empty()) {
            const std::vector<std::string> keys =
                SplitList(ReadString(section_.c_str(), nullptr, "", 4096, path, checks_).text);
            if (!keys.empty())
                key_ = keys.front();
        }
        const std::string names[] = {section_, key_, firstLine, head, SaverSection, SaverKey};
        const DWORD sizes[] = {0, 1, 2, 3, 8, 300};
        for (const std::string& section : names)
            for (const std::string& key : names) {
                GetPrivateProfileIntA(section.c_str(), key.c_str(), -3, path.c_str());
                for (DWORD size : sizes) {
                    if (size == 0 && checks_ != Checks::Layout)
                        continue;
                    Read read = ReadString(section.c_str(), key.c_str(), " default ", size, path, checks_);
                    if (!read.fault.empty())
                        return Fail("read " + read.fault);
                }
            }
        for (DWORD size : sizes) {
            if (size == 0 && checks_ != Checks::Layout)
                continue;
            for (const std::string& section : {section_, std::string(SaverSection)}) {
                Read keys = ReadString(section.c_str(), nullptr, "", size, path, checks_);
                if (!keys.fault.empty())
                    return Fail("listing keys " + keys.fault);
            }
            Read list = ReadString(nullptr, nullptr, "", size, path, checks_);
            if (!list.fault.empty())
                return Fail("listing sections " + list.fault);
        }
        GetPrivateProfileIntA(SaverSection, SaverKey, 10, path.c_str());
        haveKey_ = !sections.empty() && Value(section_.c_str(), key_.c_str(), path, "read") != Missing;
        std::filesystem::remove(path);
    }

    // One write to a fresh copy of the input; gives the file's bytes after it.
    std::string Write(LPCSTR section, LPCSTR key, LPCSTR value, std::string& path)
    {
        path = FreshFile();
        if (WritePrivateProfileStringA(section, key, value, path.c_str()) == FALSE)
            Fail(std::string("write to [") + section + "] failed");
        std::string after = ReadBytes(path);
        if (checks_ == Checks::Layout) {
            std::error_code error;
            int entries = 0;
            for (const auto& entry : std::filesystem::directory_iterator(directory_, error)) {
                (void)entry;
                ++entries;
            }
            if (entries != 1)
                Fail("a write left " + std::to_string(entries) + " files in its directory");
        }
        return after;
    }

    void Done(const std::string& path)
    {
        std::error_code error;
        std::filesystem::remove(path, error);
    }

    // The other keys read as they did before the write.
    void OthersKept(const std::string& path, const std::string& saverBefore, const std::string& keyBefore,
                    const char* step, bool saverChanged, bool keyChanged)
    {
        if (!saverChanged && Value(SaverSection, SaverKey, path, step) != saverBefore)
            Fail(std::string(step) + ": " + SaverKey + " changed");
        if (haveKey_ && !keyChanged && Value(section_.c_str(), key_.c_str(), path, step) != keyBefore)
            Fail(std::string(step) + ": [" + section_ + "] " + key_ + " changed");
    }

    void Writes()
    {
        std::string path;
        const std::vector<std::string> headers = HeaderLines(input_);
        std::string saverBefore, keyBefore;
        if (checks_ == Checks::Layout) {
            path = FreshFile();
            saverBefore = Value(SaverSection, SaverKey, path, "read");
            keyBefore = haveKey_ ? Value(section_.c_str(), key_.c_str(), path, "read") : std::string();
            Done(path);
        }

        // Replace the saver's own key.
        std::string after = Write(SaverSection, SaverKey, "42", path);
        if (GetPrivateProfileIntA(SaverSection, SaverKey, 10, path.c_str()) != 42u)
            Fail("replacing EVENT_FREQ: 42 does not read back");
        if (checks_ == Checks::Layout) {
            if (HeaderLines(after).size() < headers.size())
                Fail("replacing EVENT_FREQ lost a section header");
            OthersKept(path, saverBefore, keyBefore, "replacing EVENT_FREQ", true,
                       Upper(section_) == Upper(SaverSection) && Upper(key_) == Upper(SaverKey));
        }
        Done(path);

        // A new section at the end.
        const bool sectionWasThere = Upper(input_).find("RUVELIN FUZZ NEW") != std::string::npos;
        after = Write("Ruvelin Fuzz New", "Added", "7", path);
        if (GetPrivateProfileIntA("Ruvelin Fuzz New", "Added", 10, path.c_str()) != 7u)
            Fail("new section: 7 does not read back");
        if (checks_ == Checks::Layout) {
            if (!sectionWasThere && after.compare(0, input_.size(), input_) != 0)
                Fail("new section: the bytes before it changed");
            OthersKept(path, saverBefore, keyBefore, "new section", false, false);
        }
        Done(path);

        if (checks_ != Checks::Layout || !haveKey_)
            return;
        const bool keyIsSavers = Upper(section_) == Upper(SaverSection) && Upper(key_) == Upper(SaverKey);

        // Replace the first key of the first section: only its value changes.
        const std::string value = "fz123";
        after = Write(section_.c_str(), key_.c_str(), value.c_str(), path);
        if (Value(section_.c_str(), key_.c_str(), path, "replace") != value)
            Fail("replace: the value does not read back");
        {
            Unchanged same = Compare(input_, after);
            std::string removed = input_.substr(same.front, input_.size() - same.front - same.back);
            std::string added = after.substr(same.front, after.size() - same.front - same.back);
            if (removed.find('\n') != std::string::npos || value.find(added) == std::string::npos)
                Fail("replace changed more than the value");
        }
        if (HeaderLines(after) != headers)
            Fail("replace changed a section header");
        OthersKept(path, saverBefore, keyBefore, "replace", keyIsSavers, true);
        Done(path);

        // A new key in that section: nothing of the file is lost.
        const bool keyWasThere = Value(section_.c_str(), "RuvelinFuzzKey", path = FreshFile(), "read") != Missing;
        Done(path);
        after = Write(section_.c_str(), "RuvelinFuzzKey", "5", path);
        if (GetPrivateProfileIntA(section_.c_str(), "RuvelinFuzzKey", 10, path.c_str()) != 5u)
            Fail("new key: 5 does not read back");
        if (!keyWasThere) {
            Unchanged same = Compare(input_, after);
            if (same.front + same.back < input_.size())
                Fail("new key: bytes of the file were lost");
        }
        if (HeaderLines(after) != headers)
            Fail("new key changed a section header");
        OthersKept(path, saverBefore, keyBefore, "new key", false, false);
        Done(path);

        // Delete that key: one line goes, nothing else.
        after = Write(section_.c_str(), key_.c_str(), nullptr, path);
        {
            Unchanged same = Compare(input_, after);
            if (after.size() >= input_.size() || same.front + same.back < after.size())
                Fail("deleting a key changed more than its line");
        }
        if (HeaderLines(after) != headers)
            Fail("deleting a key changed a section header");
        OthersKept(path, saverBefore, keyBefore, "deleting a key", keyIsSavers, true);
        Done(path);

        // Delete the section: its header goes, every other one stays.
        after = Write(section_.c_str(), nullptr, nullptr, path);
        {
            Unchanged same = Compare(input_, after);
            if (after.size() >= input_.size() || same.front + same.back < after.size())
                Fail("deleting a section changed more than the section");
            std::vector<std::string> left = HeaderLines(after);
            std::vector<std::string> gone;
            std::set_difference(headers.begin(), headers.end(), left.begin(), left.end(), std::back_inserter(gone));
            if (left.size() + 1 != headers.size() || gone.size() != 1 ||
                Upper(HeaderName(gone.front())) != Upper(section_))
                Fail("deleting a section removed other section headers");
        }
        Done(path);
    }

    std::string directory_;
    std::string input_;
    Checks checks_;
    std::string fault_;
    std::string section_;
    std::string key_;
    bool haveKey_ = false;
};

} // namespace detail

// Runs every read and write over `input` as a profile file in `directory`, a
// directory of its own (a write there must leave no other file behind). An
// empty string when every check held; otherwise what went wrong.
inline std::string ExerciseProfile(const std::string& directory, const std::string& input, Checks checks)
{
    return detail::Exercise(directory, input, checks).Run();
}

} // namespace testsupport
