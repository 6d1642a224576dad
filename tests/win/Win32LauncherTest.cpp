#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "platform/Win32Launcher.h"
#include "platform/Win32Shell.h"
#include "support/FakeGame.h"
#include "support/TestFolder.h"

namespace pellarine::win32 {
namespace {

using testing::TestFolder;

// Puts the current folder back and keeps the stand-ins from opening windows.
class Win32LauncherTest : public ::testing::Test {
protected:
    void SetUp() override { SetEnvironmentVariableW(L"PELLARINE_FAKEGAME_QUICK", L"1"); }
    void TearDown() override {
        SetCurrentDirectoryW(previous_.c_str());
        SetEnvironmentVariableW(L"PELLARINE_FAKEGAME_QUICK", nullptr);
    }
    std::wstring previous_ = Win32Launcher([] {}).CurrentFolder();

    // A stand-in for the desktop shell: another process of this user, kept running, whose token
    // the start takes as it would take the shell's.
    static std::unique_ptr<testing::RunningStandIn> StartShellStandIn(const TestFolder& root) {
        testing::InstallFakeGame(root / L"shell.exe");
        SetEnvironmentVariableW(L"PELLARINE_FAKEGAME_QUICK", nullptr);
        auto shell = std::make_unique<testing::RunningStandIn>(root / L"shell.exe");
        SetEnvironmentVariableW(L"PELLARINE_FAKEGAME_QUICK", L"1");
        return shell;
    }
    static RightsFactsSource ElevatedWithShell(DWORD shellProcessId) {
        return [shellProcessId] {
            return RightsFacts{.elevated = true, .shellProcessId = shellProcessId, .ownProcessId = GetCurrentProcessId()};
        };
    }
};

TEST_F(Win32LauncherTest, ElevatedWithAShellStartsWithTheShellsTokenInTheCurrentFolderMinimized) {
    TestFolder root;
    root.MakeFolder(L"game\\bin");
    testing::InstallFakeGame(root / L"game\\bin\\myst4.exe");
    const auto shell = StartShellStandIn(root);
    ASSERT_TRUE(shell->started());
    Win32Launcher launcher([] {}, ElevatedWithShell(shell->processId()));

    ASSERT_TRUE(launcher.SetCurrentFolder(root / L"game"));
    const Status started = launcher.StartProgram(root / L"game\\bin\\myst4.exe", WindowShowValue::MinimizedActivated);
    ASSERT_TRUE(started) << ::testing::PrintToString(started.detail());

    const testing::FakeGameRecord record = testing::WaitForRecord(root / L"game\\bin\\myst4.exe");
    EXPECT_EQ(record[L"game"], L"myst4");
    EXPECT_EQ(record[L"workingFolder"], root / L"game");
    EXPECT_EQ(record[L"showWindow"], L"2");
    EXPECT_EQ(record[L"arguments"], L"");
    testing::WaitUntilEnded(record);
}

TEST_F(Win32LauncherTest, ElevatedWhenTheShellsTokenCannotBeHadNothingStartsWithPellarinesRights) {
    TestFolder root;
    root.MakeFolder(L"game\\bin");
    testing::InstallFakeGame(root / L"game\\bin\\myst4.exe");
    // A process id no process has (ids are multiples of four): OpenProcess fails, as it does for a
    // shell of another session or one that ended.
    Win32Launcher launcher([] {}, ElevatedWithShell(0xFFFFFFF1u));

    ASSERT_TRUE(launcher.SetCurrentFolder(root / L"game"));
    const Status started = launcher.StartProgram(root / L"game\\bin\\myst4.exe", WindowShowValue::MinimizedActivated);
    EXPECT_FALSE(started);
    EXPECT_FALSE(started.detail().empty());
    Sleep(500);
    EXPECT_FALSE(testing::RecordExists(root / L"game\\bin\\myst4.exe")) << "started all the same";
}

// The web site goes to the opener (the Windows folder's explorer.exe) with the shell's token;
// here a stand-in is the opener and writes down what it was given.
TEST_F(Win32LauncherTest, ElevatedWithAShellTheAddressGoesToTheOpenerWithTheShellsToken) {
    TestFolder root;
    testing::InstallFakeGame(root / L"opener.exe");
    const auto shell = StartShellStandIn(root);
    ASSERT_TRUE(shell->started());
    Win32Shell opener(ElevatedWithShell(shell->processId()), root / L"opener.exe");

    opener.OpenAddress(kNoWindow, L"https://pellarine.invalid/");

    const testing::FakeGameRecord record = testing::WaitForRecord(root / L"opener.exe");
    EXPECT_EQ(record[L"arguments"], L"\"https://pellarine.invalid/\"");
    EXPECT_EQ(record[L"showWindow"], std::to_wstring(SW_SHOWNORMAL));
    testing::WaitUntilEnded(record);
}

TEST_F(Win32LauncherTest, StartsTheProgramInTheCurrentFolderMinimizedWithoutWaiting) {
    TestFolder root;
    root.MakeFolder(L"game\\bin");
    testing::InstallFakeGame(root / L"game\\bin\\myst4.exe");
    Win32Launcher launcher([] {});

    ASSERT_TRUE(launcher.SetCurrentFolder(root.path().substr(0, 1) + L":\\"));
    ASSERT_TRUE(launcher.SetCurrentFolder(root / L"game"));
    EXPECT_EQ(launcher.CurrentFolder(), root / L"game");
    ASSERT_TRUE(launcher.StartProgram(root / L"game\\bin\\myst4.exe", WindowShowValue::MinimizedActivated));

    const testing::FakeGameRecord record = testing::WaitForRecord(root / L"game\\bin\\myst4.exe");
    EXPECT_EQ(record[L"game"], L"myst4");
    EXPECT_EQ(record[L"workingFolder"], root / L"game");
    EXPECT_EQ(record[L"showWindow"], L"2");
    testing::WaitUntilEnded(record);
}

TEST_F(Win32LauncherTest, MissingFolderOrProgramIsAFailureWithTheSystemsReason) {
    TestFolder root;
    Win32Launcher launcher([] {});
    const std::wstring before = launcher.CurrentFolder();

    const Status folder = launcher.SetCurrentFolder(root / L"missing");
    EXPECT_FALSE(folder);
    EXPECT_FALSE(folder.detail().empty());
    EXPECT_EQ(launcher.CurrentFolder(), before);

    const Status program = launcher.StartProgram(root / L"missing.exe", WindowShowValue::MinimizedActivated);
    EXPECT_FALSE(program);
    EXPECT_FALSE(program.detail().empty());
}

}  // namespace
}  // namespace pellarine::win32
