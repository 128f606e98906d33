// SPDX-License-Identifier: MIT

// The process entry on hosts other than Windows: argv goes to the program's
// ProgramMain as it came.

#include "platform/Program.h"
#include "platform/host/Host.h"

int main(int argc, char** argv)
{
    platform::host::InstallTerminationHandlers();
    const int result = ProgramMain(argc, argv);
    platform::host::Shutdown();
    return result;
}
