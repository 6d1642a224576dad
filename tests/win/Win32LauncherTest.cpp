#include <gtest/gtest.h>

#include <windows.h>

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

};

// The shell opens what it is given with the verb "open", shown normally: here the stand-in game's
// program, which writes down how it was started.
TEST_F(Win32LauncherTest, TheShellOpensTheAddressShownNormally) {
    TestFolder root;
    testing::InstallFakeGame(root / L"opened.exe");
    Win32Shell shell;

    shell.OpenAddress(kNoWindow, root / L"opened.exe");

    const testing::FakeGameRecord record = testing::WaitForRecord(root / L"opened.exe");
    EXPECT_EQ(record[L"exe"], root / L"opened.exe");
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
