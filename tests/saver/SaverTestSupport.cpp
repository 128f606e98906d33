// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT
#include "SaverTestSupport.h"

#include "support/ScratchProfile.h"

#include "scrnsave/ScreenSaver.h"
#include "sprite/SpriteWorld.h"

#include <gtest/gtest.h>

#include <memory>

// The screen saver library's part, as the star field sees it.
HINSTANCE SaverInstance = nullptr;

namespace testsupport {

UINT LastDefaultMessage = 0;
WPARAM LastDefaultWParam = 0;

} // namespace testsupport

LRESULT WINAPI DefSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_USER) {
        testsupport::LastDefaultMessage = message;
        testsupport::LastDefaultWParam = wParam;
        return testsupport::DefaultResult;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

namespace testsupport {

std::string ProfileSection()
{
    char section[60] = {};
    LoadStringA(SaverInstance, 1007, section, sizeof section);
    return section;
}

void StoreEventFreq(const char* value)
{
    WritePrivateProfileStringA(ProfileSection().c_str(), "EVENT_FREQ", value, "CONTROL.INI");
}

void RebuildWorld() { World.Destroy(); }

std::uint32_t StateBeforeRaw(std::int32_t raw)
{
    // The multiplier is odd, so it has an inverse modulo 2^32 (Newton's iteration).
    const std::uint32_t multiplier = 214013u;
    std::uint32_t inverse = multiplier;
    for (int i = 0; i < 5; ++i)
        inverse *= 2u - multiplier * inverse;
    const std::uint32_t next = static_cast<std::uint32_t>(raw) << 16;
    return (next - 2531011u) * inverse;
}

} // namespace testsupport

namespace {

// A private profile for the run: natively a fresh configuration directory; under
// Windows the shared CONTROL.INI, which is put back at the end.
class SaverEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        profile = std::make_unique<testsupport::ScratchProfile>();
        SaverInstance = GetModuleHandleA(nullptr);
    }

    void TearDown() override { profile.reset(); }

private:
    std::unique_ptr<testsupport::ScratchProfile> profile;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new SaverEnvironment);

} // namespace
