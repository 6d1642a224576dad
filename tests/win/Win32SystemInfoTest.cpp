#include <windows.h>

#include <gtest/gtest.h>

#include "core/LanguageInstaller.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "platform/Win32Services.h"
#include "platform/Win32SystemInfo.h"
#include "support/FakeGame.h"
#include "support/TestFolder.h"

namespace pellarine {
namespace {

using testing::TestFolder;

// A program kept running from a path, ended (and waited for) when the object goes.
class RunningProgram {
public:
    explicit RunningProgram(const std::wstring& exe) {
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        std::wstring commandLine = L"\"" + exe + L"\" --stay";
        SetEnvironmentVariableW(L"PELLARINE_FAKEGAME_RECORD", (exe + L".record.txt").c_str());
        started_ = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                  &startup, &process_) != 0;
        SetEnvironmentVariableW(L"PELLARINE_FAKEGAME_RECORD", nullptr);
        if (started_) testing::WaitForRecord(exe);  // it is up and running
    }
    ~RunningProgram() { Stop(); }
    void Stop() {
        if (!started_) return;
        TerminateProcess(process_.hProcess, 0);
        WaitForSingleObject(process_.hProcess, 10000);
        CloseHandle(process_.hThread);
        CloseHandle(process_.hProcess);
        started_ = false;
    }
    bool started() const { return started_; }

private:
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

class Win32SystemInfoTest : public ::testing::Test {
protected:
    void SetUp() override {
        win32::InstallWin32Services();
        State().MystFolder = root / L"Myst IV";
        root.MakeFolder(L"Myst IV\\bin");
        root.MakeFolder(L"Other\\bin");
    }
    void TearDown() override { State() = SharedState{}; }
    TestFolder root;
};

TEST_F(Win32SystemInfoTest, TellsTheGameRunningFromTheInstallFolderByItsFullPath) {
    EXPECT_FALSE(IsMystRunning());
    // The same program name in another folder is not the game.
    testing::InstallFakeGame(root / L"Other\\bin\\myst4.exe");
    {
        RunningProgram other(root / L"Other\\bin\\myst4.exe");
        ASSERT_TRUE(other.started());
        EXPECT_FALSE(IsMystRunning());
    }
    testing::InstallFakeGame(root / L"Myst IV\\bin\\myst4.exe");
    RunningProgram game(root / L"Myst IV\\bin\\myst4.exe");
    ASSERT_TRUE(game.started());
    // The process list carries only the bare name here, as on every NT-family system, so the
    // game is found through the path the process reports for itself.
    const auto processes = win32::Win32ProcessList().Snapshot();
    ASSERT_TRUE(processes.has_value());
    bool bareName = false;
    for (const RunningProcess& p : *processes) bareName |= FoldPathCase(p.exeFile) == L"myst4.exe";
    EXPECT_TRUE(bareName);
    EXPECT_TRUE(IsMystRunning());
    // Letter case aside.
    State().MystFolder = root / L"MYST iv";
    EXPECT_TRUE(IsMystRunning());
    game.Stop();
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
