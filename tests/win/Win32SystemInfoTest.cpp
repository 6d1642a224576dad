#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "core/LanguageInstaller.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "platform/Win32Services.h"
#include "platform/Win32SystemInfo.h"
#include "support/FakeGame.h"
#include "support/ScopedGlobals.h"
#include "support/TestFolder.h"

namespace pellarine {
namespace {

using testing::TestFolder;

using RunningProgram = testing::RunningStandIn;

// Other spellings of one path.
std::wstring Upper(std::wstring path) {
    CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
    return path;
}
// "/" separators, and a doubled one before the last name.
std::wstring Slashed(std::wstring path) {
    std::replace(path.begin(), path.end(), L'\\', L'/');
    return path.insert(path.rfind(L'/'), L"/");
}
std::wstring Short(const std::wstring& path) {
    wchar_t buffer[MAX_PATH * 2];
    const DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH * 2);
    return length > 0 && length < MAX_PATH * 2 ? std::wstring(buffer, length) : path;
}
// The same file through Wine's drive Z:, the host's root: one file under two drive letters, as a
// mapped drive gives it.
std::wstring ThroughDriveZ(const std::wstring& path) {
    using UnixName = char*(CDECL*)(const wchar_t*);
    const auto unixName = reinterpret_cast<UnixName>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (unixName == nullptr) return {};
    char* name = unixName(path.c_str());
    if (name == nullptr) return {};
    std::wstring result = L"Z:";
    for (const char* c = name; *c; ++c) result += *c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(*c));
    HeapFree(GetProcessHeap(), 0, name);
    return result;
}

class Win32SystemInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::InstallWin32Services();
        State().MystFolder = root / L"Myst IV";
        root.MakeFolder(L"Myst IV\\bin");
        root.MakeFolder(L"Other\\bin");
    }
    testing::ScopedGlobals globals_;
    TestFolder root;
};

TEST_F(Win32SystemInfoTest, TwoPathsNameOneFileHoweverTheyAreSpelled) {
    const std::wstring exe = root / L"Myst IV\\bin\\myst4.exe";
    testing::InstallFakeGame(exe);
    testing::InstallFakeGame(root / L"Other\\bin\\myst4.exe");
    const std::wstring viaZ = ThroughDriveZ(exe);
    ASSERT_FALSE(viaZ.empty()) << "drive Z: of Wine";
    ASSERT_NE(Short(exe), exe) << "Wine gives the folder with a blank a short name";
    const std::wstring nowhere = root / L"Nowhere";  // not there: compared by normalised paths
    wchar_t saved[MAX_PATH * 2];
    GetCurrentDirectoryW(MAX_PATH * 2, saved);
    SetCurrentDirectoryW((root / L"Myst IV").c_str());

    struct Case { std::wstring first, second; bool same; };
    const Case cases[] = {
        {exe, exe, true},
        {exe, Upper(exe), true},
        {exe, Slashed(exe), true},
        {exe, Short(exe), true},
        {exe, viaZ, true},
        {exe, root / L"Other\\bin\\myst4.exe", false},
        {exe, exe + L".old", false},
        {L"myst4.exe", exe, false},                // a bare name is never a full path's file
        {L"bin\\myst4.exe", exe, false},           // nor resolved against the current folder
        {L"myst4.exe", L"MYST4.EXE", true},
        {L"myst4.exe", L"other.exe", false},
        {nowhere + L"\\\u041C\u0438\u0441\u0442\\x.exe", Slashed(Upper(nowhere + L"\\\u041C\u0438\u0441\u0442\\x.exe")), true},
        {nowhere + L"\\a\\..\\b\\.\\x.exe", nowhere + L"\\b\\x.exe", true},
        {nowhere + L"\\a\\x.exe", nowhere + L"\\b\\x.exe", false},
    };
    win32::Win32ProcessList processes;
    for (const Case& c : cases) {
        EXPECT_EQ(processes.SameFile(c.first, c.second), c.same) << ::testing::PrintToString(c.second);
        EXPECT_EQ(processes.SameFile(c.second, c.first), c.same) << ::testing::PrintToString(c.second);
    }
    SetCurrentDirectoryW(saved);
}

TEST_F(Win32SystemInfoTest, TellsTheGameRunningFromTheInstallFolderHoweverEitherPathIsSpelled) {
    const std::wstring folder = root / L"Myst IV";
    const std::wstring exe = folder + L"\\bin\\myst4.exe";
    EXPECT_FALSE(IsMystRunning());
    // The same program name in another folder is not the game.
    testing::InstallFakeGame(root / L"Other\\bin\\myst4.exe");
    {
        RunningProgram other(root / L"Other\\bin\\myst4.exe");
        ASSERT_TRUE(other.started());
        EXPECT_FALSE(IsMystRunning());
    }
    testing::InstallFakeGame(exe);
    {
        RunningProgram game(exe);
        ASSERT_TRUE(game.started());
        // The process list carries only the bare name here, as on every NT-family system, so the
        // game is found through the path the process reports for itself.
        const auto processes = win32::Win32ProcessList().Snapshot();
        ASSERT_TRUE(processes.has_value());
        EXPECT_TRUE(std::any_of(processes->begin(), processes->end(),
                                [](const RunningProcess& p) { return _wcsicmp(p.exeFile.c_str(), L"myst4.exe") == 0; }));
        // The install folder as the registry may hold it.
        for (const std::wstring& spelling : {folder, Upper(folder), Slashed(folder), Short(folder), ThroughDriveZ(folder)}) {
            State().MystFolder = spelling;
            EXPECT_TRUE(IsMystRunning()) << ::testing::PrintToString(spelling);
        }
        State().MystFolder = folder;
    }
    EXPECT_FALSE(IsMystRunning());
    // The game started through other spellings of its path.
    for (const std::wstring& started : {Slashed(Upper(exe)), ThroughDriveZ(exe)}) {
        RunningProgram game(started);
        ASSERT_TRUE(game.started()) << ::testing::PrintToString(started);
        EXPECT_TRUE(IsMystRunning()) << ::testing::PrintToString(started);
    }
    EXPECT_FALSE(IsMystRunning());
}

TEST_F(Win32SystemInfoTest, FreeSpaceOfADriveAndOfNone) {
    ULARGE_INTEGER toCaller, total, totalFree;
    ASSERT_TRUE(GetDiskFreeSpaceExW(L"c:\\", &toCaller, &total, &totalFree));
    const double expected = static_cast<double>(totalFree.QuadPart) / 1048576.0;
    // Other programs write meanwhile: allow a little drift.
    EXPECT_NEAR(GetFreeMegabytes(L"c"), expected, 64.0);
    EXPECT_GT(GetFreeMegabytes(L"c"), 0);
    // A letter with no drive behind it.
    wchar_t letter = 0;
    const DWORD drives = GetLogicalDrives();
    for (wchar_t l = L'y'; l > L'd'; --l)
        if (!(drives & (1u << (l - L'a')))) {
            letter = l;
            break;
        }
    ASSERT_NE(letter, 0);
    EXPECT_EQ(GetFreeMegabytes(std::wstring(1, letter)), 0);
}

}  // namespace
}  // namespace pellarine
