// SPDX-License-Identifier: MIT

// Another of SDL's drivers, with nothing of our own beside it: SDL's dummy
// and offscreen drivers (the tests' and the recorder's), or one that host/
// knows nothing more of.

#include "platform/host/Backend.h"
#include "platform/host/sdl/Sdl.h"

#include <string>

namespace platform::host {
namespace {

std::string DisplayName()
{
    const std::string& driver = VideoDriverName();
    return "SDL's " + (driver.empty() ? std::string("video") : driver) + " display";
}

Backend MakeSdlBackend(bool shared)
{
    Backend backend;
    backend.sharedDisplay = shared;
    backend.displayName = DisplayName;
    backend.createWindow = CreateSdlHostWindow;
    return backend;
}

} // namespace

const Backend SdlBackend = MakeSdlBackend(true);
const Backend HeadlessBackend = MakeSdlBackend(false);

} // namespace platform::host
