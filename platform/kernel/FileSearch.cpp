// SPDX-License-Identifier: MIT

// OpenFile with the search for bare names, and the _l file calls over POSIX
// descriptors (an HFILE is the descriptor).

#include "ConfigDirectory.h"
#include "platform/win32.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// What looking at one place of the search found.
enum class Found { Nothing, Unusable, Opened };

// Opens `path` when it names a regular file (directly or through symbolic
// links) with the access of `style`. Anything else that is there, a directory,
// a FIFO, a socket or a device, is unusable and is not opened, so that no open
// waits for a writer or reaches a device. The open itself does not block
// either, for a file swapped for a FIFO after the look.
Found OpenRegular(const std::string& path, UINT style, int& descriptor)
{
    descriptor = -1;
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Found::Nothing : Found::Unusable;
    if (!S_ISREG(status.st_mode))
        return Found::Unusable;
    int access = (style & OF_READWRITE) ? O_RDWR : (style & OF_WRITE) ? O_WRONLY : O_RDONLY;
    int opened = ::open(path.c_str(), access | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (opened < 0)
        return errno == ENOENT ? Found::Nothing : Found::Unusable;
    if (::fstat(opened, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(opened);
        return Found::Unusable;
    }
    // Reads of a regular file never wait; the flag goes for a plain descriptor.
    int flags = ::fcntl(opened, F_GETFL);
    if (flags >= 0)
        ::fcntl(opened, F_SETFL, flags & ~O_NONBLOCK);
    descriptor = opened;
    return Found::Opened;
}

std::string ProgramDirectory()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : program.parent_path().string();
}

std::string CurrentDirectory()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    return error ? std::string() : current.string();
}

void Report(LPOFSTRUCT openBuffer, const std::string& path, WORD error)
{
    if (!openBuffer)
        return;
    openBuffer->cBytes = static_cast<BYTE>(sizeof(OFSTRUCT));
    openBuffer->fFixedDisk = 1;
    openBuffer->nErrCode = error;
    std::size_t count = path.size() < OFS_MAXPATHNAME - 1 ? path.size() : OFS_MAXPATHNAME - 1;
    std::memcpy(openBuffer->szPathName, path.data(), count);
    openBuffer->szPathName[count] = '\0';
}

// Windows's error codes for the two failures a caller can tell apart: nothing
// of the name, and something of the name that cannot be opened as a file.
constexpr WORD ErrorFileNotFound = 2;
constexpr WORD ErrorAccessDenied = 5;

} // namespace

HFILE WINAPI OpenFile(LPCSTR fileName, LPOFSTRUCT openBuffer, UINT style)
{
    if (!fileName || !fileName[0]) {
        Report(openBuffer, std::string(), ErrorFileNotFound);
        return HFILE_ERROR;
    }
    try {
        std::string name(fileName);
        std::string candidates[3];
        std::size_t count = 0;
        if (name.find('/') != std::string::npos) {
            candidates[count++] = name;
        } else {
            // The program's own directory, the current directory, then the
            // configuration directory, where Windows would look in its own.
            std::string program = ProgramDirectory();
            if (!program.empty())
                candidates[count++] = (std::filesystem::path(program) / name).string();
            std::string current = CurrentDirectory();
            if (!current.empty())
                candidates[count++] = (std::filesystem::path(current) / name).string();
            std::string config = platform::ConfigFilePath(fileName);
            if (!config.empty())
                candidates[count++] = config;
        }
        // A place that holds something unusable does not end the search; when
        // nothing opens, the first such thing is the one reported.
        std::size_t unusable = count;
        for (std::size_t i = 0; i < count; ++i) {
            int descriptor = -1;
            const Found found = OpenRegular(candidates[i], style, descriptor);
            if (found == Found::Opened) {
                Report(openBuffer, candidates[i], 0);
                if (style & OF_EXIST) {
                    ::close(descriptor);
                    return 1;
                }
                return descriptor;
            }
            if (found == Found::Unusable && unusable == count)
                unusable = i;
        }
        if (unusable < count)
            Report(openBuffer, candidates[unusable], ErrorAccessDenied);
        else
            Report(openBuffer, name, ErrorFileNotFound);
    } catch (...) {
        Report(openBuffer, std::string(), ErrorFileNotFound);
    }
    return HFILE_ERROR;
}

long WINAPI _hread(HFILE file, LPVOID buffer, long bytes)
{
    if (bytes < 0 || (!buffer && bytes > 0))
        return HFILE_ERROR;
    unsigned char* at = static_cast<unsigned char*>(buffer);
    long done = 0;
    // read() may return less than asked before the end; only 0 means the end.
    while (done < bytes) {
        ssize_t got = ::read(file, at + done, static_cast<std::size_t>(bytes - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return HFILE_ERROR;
        }
        if (got == 0)
            break;
        done += static_cast<long>(got);
    }
    return done;
}

UINT WINAPI _lread(HFILE file, LPVOID buffer, UINT bytes)
{
    // Counts above LONG_MAX cannot be reported apart from the error value.
    if (bytes > static_cast<UINT>(LONG_MAX))
        return static_cast<UINT>(HFILE_ERROR);
    long done = _hread(file, buffer, static_cast<long>(bytes));
    return done < 0 ? static_cast<UINT>(HFILE_ERROR) : static_cast<UINT>(done);
}

LONG WINAPI _llseek(HFILE file, LONG offset, int origin)
{
    int whence = origin == FILE_BEGIN     ? SEEK_SET
                 : origin == FILE_CURRENT ? SEEK_CUR
                 : origin == FILE_END     ? SEEK_END
                                          : -1;
    if (whence < 0)
        return HFILE_ERROR;
    off_t position = ::lseek(file, static_cast<off_t>(offset), whence);
    if (position < 0 || position > static_cast<off_t>(INT32_MAX))
        return HFILE_ERROR;
    return static_cast<LONG>(position);
}

HFILE WINAPI _lclose(HFILE file) { return ::close(file) == 0 ? 0 : HFILE_ERROR; }
