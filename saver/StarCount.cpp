#include "saver/StarCount.h"

#include "platform/win32.h"
#include "scrnsave/ScreenSaver.h"

std::int32_t StarCount = 16;

#ifndef _WIN32
std::optional<std::int32_t> StarCountForRun;
#endif

namespace {

std::int32_t CheckedCount(std::int32_t value) { return value >= 1 && value <= 64 ? value : 16; }

} // namespace

void ReadStarCount()
{
#ifndef _WIN32
    if (StarCountForRun) {
        StarCount = CheckedCount(*StarCountForRun);
        return;
    }
#endif
    char section[StarCountSectionSize] = {};
    LoadStringA(SaverInstance, StarCountSectionId, section, StarCountSectionSize);
    const auto value = static_cast<std::int32_t>(GetPrivateProfileIntA(section, StarCountKey, 10, StarCountFile));
    StarCount = CheckedCount(value);
}
