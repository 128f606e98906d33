// Where CONTROL.INI lives while a test runs: natively a scratch configuration
// directory; on Windows the real Windows directory, whose CONTROL.INI is saved
// first and put back afterwards.
#pragma once

#include "platform/win32.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

namespace settingstest {

inline constexpr const char* Section = "Screen Saver.Ruvelin";
inline constexpr const char* Key = "EVENT_FREQ";
inline constexpr const char* ProfileName = "CONTROL.INI";

inline std::string ReadFileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ProfileSandbox {
public:
    ProfileSandbox()
    {
#ifdef _WIN32
        char windows[MAX_PATH] = {};
        GetWindowsDirectoryA(windows, MAX_PATH);
        file_ = std::filesystem::path(windows) / ProfileName;
        if (std::filesystem::exists(file_))
            saved_ = ReadFileBytes(file_);
#else
        std::random_device random;
        scratch_ = std::filesystem::temp_directory_path() / ("ruvelin-settings-" + std::to_string(random()));
        std::filesystem::create_directories(scratch_);
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            oldConfigHome_ = old;
        setenv("XDG_CONFIG_HOME", scratch_.string().c_str(), 1);
        file_ = scratch_ / "ruvelin" / ProfileName;
#endif
    }

    ~ProfileSandbox()
    {
        Flush();
        std::error_code error;
#ifdef _WIN32
        if (saved_) {
            std::ofstream out(file_, std::ios::binary | std::ios::trunc);
            out.write(saved_->data(), static_cast<std::streamsize>(saved_->size()));
        } else {
            std::filesystem::remove(file_, error);
        }
#else
        if (oldConfigHome_)
            setenv("XDG_CONFIG_HOME", oldConfigHome_->c_str(), 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(scratch_, error);
#endif
    }

    ProfileSandbox(const ProfileSandbox&) = delete;
    ProfileSandbox& operator=(const ProfileSandbox&) = delete;

    // The setting as text, through the profile functions (so that Windows'
    // cache of the file stays in step); nullopt removes the whole section.
    void Store(const std::optional<std::string>& value) const
    {
        if (value)
            WritePrivateProfileStringA(Section, Key, value->c_str(), ProfileName);
        else
            WritePrivateProfileStringA(Section, nullptr, nullptr, ProfileName);
    }

    // The stored text, nullopt when there is no such key.
    std::optional<std::string> Stored() const
    {
        char buffer[64] = {};
        GetPrivateProfileStringA(Section, Key, "<none>", buffer, sizeof buffer, ProfileName);
        if (std::string(buffer) == "<none>")
            return std::nullopt;
        return std::string(buffer);
    }

    // The file's bytes as they are on disk.
    std::string FileBytes() const
    {
        Flush();
        return ReadFileBytes(file_);
    }

    const std::filesystem::path& File() const { return file_; }

private:
    static void Flush() { WritePrivateProfileStringA(nullptr, nullptr, nullptr, ProfileName); }

    std::filesystem::path file_;
#ifdef _WIN32
    std::optional<std::string> saved_;
#else
    std::filesystem::path scratch_;
    std::optional<std::string> oldConfigHome_;
#endif
};

} // namespace settingstest
