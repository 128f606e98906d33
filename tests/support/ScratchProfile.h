// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// Scratch files for tests, and where a bare profile name such as CONTROL.INI
// lives while a test runs: natively a scratch configuration directory, so the
// user's own stays untouched; on Windows the real Windows directory, whose
// CONTROL.INI is saved first and put back afterwards.
#pragma once

#include "platform/win32.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

namespace testsupport {

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class TemporaryDirectory {
public:
    TemporaryDirectory()
    {
        std::random_device random;
        std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path candidate = base / ("ruvelin-test-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) {
                path_ = candidate;
                return;
            }
        }
    }
    ~TemporaryDirectory()
    {
        std::error_code error;
        if (!path_.empty())
            std::filesystem::remove_all(path_, error);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The program's setting: section, key and profile file.
inline constexpr const char* StarCountSection = "Screen Saver.Ruvelin";
inline constexpr const char* StarCountKey = "EVENT_FREQ";
inline constexpr const char* ProfileName = "CONTROL.INI";

class ScratchProfile {
public:
    ScratchProfile()
    {
#ifdef _WIN32
        char windows[MAX_PATH] = {};
        GetWindowsDirectoryA(windows, MAX_PATH);
        directory_ = windows;
        if (std::filesystem::exists(File(ProfileName)))
            saved_ = ReadBytes(File(ProfileName));
#else
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            oldConfigHome_ = old;
        setenv("XDG_CONFIG_HOME", scratch_.Path().string().c_str(), 1);
        directory_ = scratch_.Path() / "ruvelin";
#endif
    }

    ~ScratchProfile()
    {
        Flush();
#ifdef _WIN32
        std::error_code error;
        if (saved_)
            WriteBytes(File(ProfileName), *saved_);
        else
            std::filesystem::remove(File(ProfileName), error);
#else
        if (oldConfigHome_)
            setenv("XDG_CONFIG_HOME", oldConfigHome_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
#endif
    }

    ScratchProfile(const ScratchProfile&) = delete;
    ScratchProfile& operator=(const ScratchProfile&) = delete;

    // Where a bare profile name is stored.
    std::string File(const std::string& name) const { return (directory_ / name).string(); }
    std::string Directory() const { return directory_.string(); }

    // The star count as text, through the profile functions (so that Windows'
    // cache of the file stays in step); nullopt removes the whole section.
    void Store(const std::optional<std::string>& value) const
    {
        if (value)
            WritePrivateProfileStringA(StarCountSection, StarCountKey, value->c_str(), ProfileName);
        else
            WritePrivateProfileStringA(StarCountSection, nullptr, nullptr, ProfileName);
    }

    // The stored text, nullopt when there is no such key.
    std::optional<std::string> Stored() const
    {
        char buffer[64] = {};
        GetPrivateProfileStringA(StarCountSection, StarCountKey, "<none>", buffer, sizeof buffer, ProfileName);
        if (std::string(buffer) == "<none>")
            return std::nullopt;
        return std::string(buffer);
    }

    // CONTROL.INI's bytes as they are on disk.
    std::string FileBytes() const
    {
        Flush();
        return ReadBytes(File(ProfileName));
    }

private:
    static void Flush() { WritePrivateProfileStringA(nullptr, nullptr, nullptr, ProfileName); }

    std::filesystem::path directory_;
#ifdef _WIN32
    std::optional<std::string> saved_;
#else
    TemporaryDirectory scratch_;
    std::optional<std::string> oldConfigHome_;
#endif
};

} // namespace testsupport
