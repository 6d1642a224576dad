#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "core/Startup.h"
#include "platform/Win32Process.h"
#include "support/ExpectedVersion.h"

namespace pellarine {
namespace {

// The program as the build leaves it: pellarine.exe with its version resource, Language.ini beside it.
const std::wstring kProgramFolder = win32::ExecutableFolder() + L"\\..\\src\\windows";

// The manifest (resource 1 of type RT_MANIFEST) of a built program; empty when it has none.
std::string ManifestOf(const std::wstring& program) {
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) return {};
    std::string text;
    if (HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        text.assign(static_cast<const char*>(LockResource(LoadResource(module, resource))),
                    SizeofResource(module, resource));
    }
    FreeLibrary(module);
    return text;
}

// The numbers, the texts and the manifest all come from the project version: a version bump that
// missed one of them shows here.
TEST(ProgramFiles, TheVersionResourceAndManifestCarryTheProjectVersion) {
    const std::wstring program = kProgramFolder + L"\\pellarine.exe";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource in " << ::testing::PrintToString(program);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, data.data()));
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length));
    const std::wstring numbers = std::to_wstring(HIWORD(info->dwFileVersionMS)) + L"." +
                                 std::to_wstring(LOWORD(info->dwFileVersionMS)) + L"." +
                                 std::to_wstring(HIWORD(info->dwFileVersionLS));
    EXPECT_EQ(numbers, test::kExpectedVersionText);
    EXPECT_EQ(LOWORD(info->dwFileVersionLS), 0);
    EXPECT_EQ(info->dwProductVersionMS, info->dwFileVersionMS);
    EXPECT_EQ(info->dwProductVersionLS, info->dwFileVersionLS);
    EXPECT_EQ(VersionNumberText(HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS), HIWORD(info->dwFileVersionLS)),
              test::kExpectedVersionLabelNumber);
    for (const wchar_t* name : {L"FileVersion", L"ProductVersion"}) {
        wchar_t* text = nullptr;
        const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
        ASSERT_TRUE(VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void**>(&text), &length)) << "no " << name;
        EXPECT_EQ(std::wstring(text), test::kExpectedVersionText) << name;
    }

    const std::string text = ManifestOf(program);
    ASSERT_FALSE(text.empty()) << "no manifest";
    std::string expected = "name=\"Dravik.Pellarine\" version=\"";
    for (const wchar_t* c = test::kExpectedVersionText; *c; ++c) expected += static_cast<char>(*c);
    EXPECT_NE(text.find(expected + ".0\""), std::string::npos) << text;
}

// Neither program asks for administrator rights when it starts: both run as the player, so Windows
// neither elevates them nor treats them as legacy programs. A change that needs the rights starts
// a part of the program of its own with the "runas" verb.
TEST(ProgramFiles, NeitherProgramAsksForAdministratorRights) {
    const struct {
        std::wstring program;
        const char* level;
    } programs[] = {
        {kProgramFolder + L"\\pellarine.exe", "level=\"asInvoker\""},
        {win32::ExecutableFolder() + L"\\..\\pellarine-journal.exe", "level=\"asInvoker\""},
    };
    for (const auto& program : programs) {
        const std::string manifest = ManifestOf(program.program);
        ASSERT_FALSE(manifest.empty()) << "no manifest in " << ::testing::PrintToString(program.program);
        EXPECT_NE(manifest.find(program.level), std::string::npos) << manifest;
        EXPECT_EQ(manifest.find("uiAccess=\"true\""), std::string::npos) << manifest;
    }
}

// The sizes of the icon group `id` of a built program, as its directory lists them (0 is 256).
std::vector<int> IconSizesOf(const std::wstring& program, int id) {
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) return {};
    std::vector<int> sizes;
    if (HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14))) {  // RT_GROUP_ICON
        const auto* group = static_cast<const unsigned char*>(LockResource(LoadResource(module, resource)));
        const DWORD length = SizeofResource(module, resource);
        const int count = length >= 6 ? group[4] | group[5] << 8 : 0;
        for (int k = 0; k < count && 6 + 14u * (k + 1) <= length; ++k) {
            const int width = group[6 + 14 * k];
            sizes.push_back(width == 0 ? 256 : width);
        }
    }
    FreeLibrary(module);
    return sizes;
}

// Sharp at every display scale: both programs carry Pellarine's icon in every size Windows asks
// for (Explorer, the task bar, shortcuts), and the program is told each monitor's DPI, or, on a
// Windows without that, the system's.
TEST(ProgramFiles, TheProgramsCarryTheirIconInEverySizeAndTheProgramFollowsEachMonitorsDpi) {
    const std::vector<int> everySize = {16, 20, 24, 32, 40, 48, 64, 256};
    EXPECT_EQ(IconSizesOf(kProgramFolder + L"\\pellarine.exe", 1), everySize);
    EXPECT_EQ(IconSizesOf(win32::ExecutableFolder() + L"\\..\\pellarine-journal.exe", 1), everySize);
    const std::string manifest = ManifestOf(kProgramFolder + L"\\pellarine.exe");
    EXPECT_NE(manifest.find(">PerMonitorV2, System</dpiAwareness>"), std::string::npos) << manifest;
    EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos) << manifest;
}

TEST(ProgramFiles, LanguageIniSitsNextToTheProgram) {
    const std::wstring file = kProgramFolder + L"\\Language.ini";
    const DWORD attributes = GetFileAttributesW(file.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

}  // namespace
}  // namespace pellarine
