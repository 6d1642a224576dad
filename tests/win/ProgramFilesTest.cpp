#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "core/Startup.h"
#include "platform/Win32Process.h"

namespace pellarine {
namespace {

// The program as the build leaves it: pellarine.exe with its version resource, Language.ini beside it.
const std::wstring kProgramFolder = win32::ExecutableFolder() + L"\\..\\src\\windows";

TEST(ProgramFiles, TheVersionResourceMatchesTheVersionTheProgramShows) {
    const std::wstring program = kProgramFolder + L"\\pellarine.exe";
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    ASSERT_GT(size, 0u) << "no version resource in " << ::testing::PrintToString(program);
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(program.c_str(), 0, size, data.data()));
    VS_FIXEDFILEINFO* info = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length));
    EXPECT_EQ(HIWORD(info->dwFileVersionMS), static_cast<WORD>(kVersionMajor));
    EXPECT_EQ(LOWORD(info->dwFileVersionMS), static_cast<WORD>(kVersionMinor));
    EXPECT_EQ(HIWORD(info->dwFileVersionLS), static_cast<WORD>(kVersionRevision));
    EXPECT_EQ(HIWORD(info->dwProductVersionMS), static_cast<WORD>(kVersionMajor));
    EXPECT_EQ(HIWORD(info->dwProductVersionLS), static_cast<WORD>(kVersionRevision));
}

TEST(ProgramFiles, LanguageIniSitsNextToTheProgram) {
    const std::wstring file = kProgramFolder + L"\\Language.ini";
    const DWORD attributes = GetFileAttributesW(file.c_str());
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

}  // namespace
}  // namespace pellarine
