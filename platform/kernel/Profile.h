// SPDX-License-Identifier: MIT

// What the profile functions say beyond Win32's results: why a file that is
// there was not read, and why a write failed. Win32 has no place for either;
// the Linux entry puts them on standard error.
#pragma once

#include <string>
#include <sys/types.h>

namespace platform {

// The largest profile file read or rewritten, far above any real CONTROL.INI
// (a few hundred bytes). A larger file reads as absent and is never written
// over, so that reading costs at most about twice the file's size in memory.
inline constexpr off_t MaxProfileBytes = off_t{16} << 20;

struct ProfileProblem {
    std::string path;   // the file, as far as it is known; empty when nothing failed
    std::string reason; // why, in a few words
};

// Called by the reading functions with the file and the reason when a file of
// that name is there but is not read (not a regular file, too large, not
// readable); the read goes on as for a missing file. Null, the default, says
// nothing.
extern void (*ProfileReportSink)(const char* path, const char* reason);

// Why the last WritePrivateProfileStringA that returned FALSE failed.
const ProfileProblem& LastProfileProblem();

} // namespace platform
