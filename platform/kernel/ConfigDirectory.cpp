// SPDX-License-Identifier: MIT
#include "ConfigDirectory.h"

#include "platform/Program.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace platform {

namespace {

// Derives the per-user configuration directory from the environment, creates it on request and
// joins bare names onto it. Creation and joining both start from ConfigDirectory, whose empty
// result they pass on as false or an empty string; exceptions end the same way.
bool IsDirectory(const std::string& path)
{
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

std::string ConfigDirectory()
{
    try {
        // The XDG base directory rules ignore relative paths.
        const char* xdg = std::getenv("XDG_CONFIG_HOME");
        // An empty variable fails this test too, its first character being the terminator, so HOME
        // is tried next.
        if (xdg && xdg[0] == '/')
            return std::string(xdg) + "/" + ProgramName;
        const char* home = std::getenv("HOME");
        if (home && home[0] == '/')
            return std::string(home) + "/.config/" + ProgramName;
    } catch (...) {
    }
    return std::string();
}

bool EnsureConfigDirectory()
{
    try {
        std::string directory = ConfigDirectory();
        if (directory.empty())
            return false;
        // Create each component in turn, like mkdir -p.
        for (std::size_t slash = directory.find('/', 1);; slash = directory.find('/', slash + 1)) {
            // For "/a/b" the prefixes are "/a", then, with slash at npos, the whole "/a/b";
            // searching from 1 skips the root.
            std::string prefix = directory.substr(0, slash);
            // EEXIST also covers a non-directory, hence the IsDirectory check after the loop.
            if (::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
                return false;
            if (slash == std::string::npos)
                break;
        }
        if (IsDirectory(directory))
            return true;
        errno = ENOTDIR;
        return false;
    } catch (...) {
        return false;
    }
}

std::string ConfigFilePath(const char* bareName)
{
    try {
        std::string directory = ConfigDirectory();
        if (directory.empty() || !bareName)
            return std::string();
        return directory + "/" + bareName;
    } catch (...) {
        return std::string();
    }
}

} // namespace platform
