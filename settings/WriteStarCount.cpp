#include "settings/WriteStarCount.h"

#include "platform/win32.h"
#include "saver/StarCount.h"
#include "scrnsave/ScreenSaver.h"

#include <charconv>

namespace {

constexpr UINT SectionStringId = 1007;
constexpr int SectionBufferSize = 60;

} // namespace

void WriteStarCount()
{
    char section[SectionBufferSize] = {};
    LoadStringA(SaverInstance, SectionStringId, section, SectionBufferSize);

    // Room for a sign and ten digits, and the terminating zero.
    char text[12] = {};
    std::to_chars(text, text + sizeof text - 1, StarCount, 10);

    WritePrivateProfileStringA(section, "EVENT_FREQ", text, "CONTROL.INI");
}
