#include "saver/StarCount.h"

#include "platform/win32.h"
#include "scrnsave/ScreenSaver.h"

std::int32_t StarCount = 16;

void ReadStarCount()
{
    char section[StarCountSectionSize] = {};
    LoadStringA(SaverInstance, StarCountSectionId, section, StarCountSectionSize);
    const auto value = static_cast<std::int32_t>(GetPrivateProfileIntA(section, StarCountKey, 10, StarCountFile));
    StarCount = value >= 1 && value <= 64 ? value : 16;
}
