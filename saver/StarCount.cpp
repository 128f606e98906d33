#include "saver/StarCount.h"

#include "platform/win32.h"
#include "scrnsave/ScreenSaver.h"

std::int32_t StarCount = 16;

namespace {
constexpr UINT SectionNameId = 1007;
constexpr int SectionNameSize = 60;
} // namespace

void ReadStarCount()
{
    char section[SectionNameSize] = {};
    LoadStringA(SaverInstance, SectionNameId, section, SectionNameSize);
    const auto value = static_cast<std::int32_t>(GetPrivateProfileIntA(section, "EVENT_FREQ", 10, "CONTROL.INI"));
    StarCount = value >= 1 && value <= 64 ? value : 16;
}
