#include "SaverTestSupport.h"

#include "TestEnvironment.h"
#include "scrnsave/ScreenSaver.h"
#include "sprite/SpriteWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <random>
#include <system_error>

// The screen saver library's part, as the star field sees it.
HINSTANCE SaverInstance = nullptr;
UINT LastDefaultMessage = 0;
WPARAM LastDefaultWParam = 0;

LRESULT WINAPI DefSaverProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message >= WM_USER) {
        LastDefaultMessage = message;
        LastDefaultWParam = wParam;
        return DefaultResult;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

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

void RebuildWorld()
{
    World.~SpriteWorld();
    new (&World) SpriteWorld();
}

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

namespace {

// A private profile for the run: natively a fresh configuration directory; under
// Windows the shared CONTROL.INI, whose EVENT_FREQ is put back at the end.
class SaverEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        std::random_device random;
        configHome = std::filesystem::temp_directory_path() / ("ruvelin-saver-tests-" + std::to_string(random()));
        std::error_code error;
        std::filesystem::create_directories(configHome, error);
        SetTestEnvironment("XDG_CONFIG_HOME", configHome.string().c_str());
        SaverInstance = GetModuleHandleA(nullptr);

        char value[64] = {};
        GetPrivateProfileStringA(ProfileSection().c_str(), "EVENT_FREQ", "\x01", value, sizeof value, "CONTROL.INI");
        hadValue = std::string(value) != "\x01";
        savedValue = value;
    }

    void TearDown() override
    {
        StoreEventFreq(hadValue ? savedValue.c_str() : nullptr);
        std::error_code error;
        std::filesystem::remove_all(configHome, error);
    }

private:
    std::filesystem::path configHome;
    bool hadValue = false;
    std::string savedValue;
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new SaverEnvironment);

} // namespace
