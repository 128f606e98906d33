// SPDX-License-Identifier: MIT

// The page's process entry: the page passes its query string as argv[1].

#include "platform/Program.h"
#include "platform/host/Host.h"

#include <sys/stat.h>

int main(int argc, char** argv)
{
    // Emscripten starts with a umask that leaves new files unreadable.
    umask(022);
    const int result = ProgramMain(argc, argv);
    platform::host::Shutdown();
    return result;
}
