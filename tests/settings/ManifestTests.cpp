// SPDX-FileCopyrightText: 2026 The Ruvelin authors
// SPDX-License-Identifier: MIT

// The application manifest that the resource script embeds, as Windows reads it
// into this runner's process activation context: the controls come from
// Common Controls 6, the process runs as its invoker, the Windows versions it
// names, and its DPI awareness.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0A00
#include <windows.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring Setting(const wchar_t* nameSpace, const wchar_t* name)
{
    wchar_t text[128] = {};
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, nullptr, nameSpace, name, text, sizeof text / sizeof text[0], &written))
        return L"(none: error " + std::to_wstring(GetLastError()) + L")";
    return text;
}

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(ManifestTest, ControlsComeFromCommonControlsSix)
{
    // The side-by-side copy, not the one in the system folder; its version
    // resource and DllGetVersion do not say 6 on every system.
    HMODULE controls = LoadLibraryA("comctl32.dll");
    ASSERT_NE(controls, nullptr);
    char path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameA(controls, path, MAX_PATH), 0u);
    std::string lower(path);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(lower.find("\\winsxs\\"), std::string::npos) << path;
    EXPECT_NE(lower.find("microsoft.windows.common-controls_6595b64144ccf1df_6.0."), std::string::npos) << path;
}

// Flags 0 and no handle ask the process default context, the one made from the manifest.
TEST(ManifestTest, RunsAsInvokerWithoutUiAccess)
{
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level = {};
    SIZE_T written = 0;
    ASSERT_TRUE(
        QueryActCtxW(0, nullptr, nullptr, RunlevelInformationInActivationContext, &level, sizeof level, &written))
        << GetLastError();
    EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
    EXPECT_EQ(level.UiAccess, 0u);
}

TEST(ManifestTest, NamesVistaToWindowsTenAsSupported)
{
    std::vector<unsigned char> block(4096);
    SIZE_T written = 0;
    ASSERT_TRUE(QueryActCtxW(0, nullptr, nullptr, CompatibilityInformationInActivationContext, block.data(),
                             block.size(), &written))
        << GetLastError();
    DWORD count = 0;
    std::memcpy(&count, block.data(), sizeof count);
    // The elements follow the count: 20-byte records (a GUID and the type)
    // on older systems, 8-byte aligned 32-byte ones (with the highest version
    // tested) on newer ones; the size written tells which.
    ASSERT_GT(count, 0u);
    std::size_t first = 0, stride = 0;
    if (written == 4 + count * 20) {
        first = 4;
        stride = 20;
    } else if (written == 8 + count * 32) {
        first = 8;
        stride = 32;
    }
    ASSERT_NE(stride, 0u) << written << " bytes for " << count << " elements";
    std::vector<std::string> systems;
    for (DWORD i = 0; i < count; ++i) {
        COMPATIBILITY_CONTEXT_ELEMENT element;
        std::memcpy(&element, block.data() + first + i * stride, sizeof element);
        if (element.Type != ACTCTX_COMPATIBILITY_ELEMENT_TYPE_OS)
            continue;
        wchar_t text[40] = {};
        StringFromGUID2(element.Id, text, 40);
        systems.push_back(Narrow(text));
    }
    EXPECT_EQ(systems, (std::vector<std::string>{
                           "{E2011457-1546-43C5-A5FE-008DEEE3D3F0}", // Vista
                           "{35138B9A-5D96-4FBD-8E2D-A2440225F93A}", // 7
                           "{4A2F28E3-53B9-4441-BA9C-D69D4A4A6E38}", // 8
                           "{1F676C76-80E1-4239-95BB-83D0F6D0DA78}", // 8.1
                           "{8E0F7A12-BFB3-4FE8-B9A5-48FD50A15A9A}", // 10 and 11
                       }));
}

TEST(ManifestTest, DeclaresPerMonitorDpiAwareness)
{
    EXPECT_EQ(Narrow(Setting(L"http://schemas.microsoft.com/SMI/2005/WindowsSettings", L"dpiAware")), "true/pm");
    EXPECT_EQ(Narrow(Setting(L"http://schemas.microsoft.com/SMI/2016/WindowsSettings", L"dpiAwareness")),
              "PerMonitorV2, PerMonitor");
}

} // namespace
