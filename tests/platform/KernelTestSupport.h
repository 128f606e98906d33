// Helpers shared by the kernel conformance tests: scratch directories, whole
// files as bytes, and where a bare profile file name lives.
#pragma once

#include "platform/win32.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace kerneltest {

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

inline std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The directory where a bare profile name such as CONTROL.INI lives: the
// Windows directory on Windows; natively the configuration directory, pointed
// for the object's life at a scratch directory so the user's own stays untouched.
class BareProfileLocation {
public:
    BareProfileLocation()
    {
#ifdef _WIN32
        char windows[MAX_PATH] = {};
        GetWindowsDirectoryA(windows, MAX_PATH);
        directory_ = windows;
#else
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (old)
            old_ = old;
        setenv("XDG_CONFIG_HOME", scratch_.Path().string().c_str(), 1);
        directory_ = (scratch_.Path() / "ruvelin").string();
#endif
    }
    ~BareProfileLocation()
    {
#ifndef _WIN32
        if (hadOld_)
            setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
#endif
    }
    BareProfileLocation(const BareProfileLocation&) = delete;
    BareProfileLocation& operator=(const BareProfileLocation&) = delete;

    // Where the bare name `name` is stored.
    std::string File(const std::string& name) const { return (std::filesystem::path(directory_) / name).string(); }
    const std::string& Directory() const { return directory_; }

private:
    std::string directory_;
#ifndef _WIN32
    TemporaryDirectory scratch_;
    bool hadOld_ = false;
    std::string old_;
#endif
};

} // namespace kerneltest
