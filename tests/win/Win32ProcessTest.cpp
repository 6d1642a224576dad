#include <gtest/gtest.h>

#include <windows.h>

#include "core/Services.h"
#include "platform/Win32Process.h"
#include "platform/Win32Services.h"

namespace pellarine::win32 {
namespace {

TEST(SingleInstanceLock, OnlyTheFirstHolderIsTheOneInstance) {
    const wchar_t* name = L"Local\\Pellarine.Test.SingleInstance";
    {
        SingleInstanceLock first(name);
        EXPECT_FALSE(first.AnotherInstanceRunning());
        SingleInstanceLock second(name);
        EXPECT_TRUE(second.AnotherInstanceRunning());
    }
    SingleInstanceLock afterwards(name);
    EXPECT_FALSE(afterwards.AnotherInstanceRunning()) << "the name is free again once every holder is gone";
}

TEST(SingleInstanceLock, TheProgramKeepsItsLockForItsWholeLife) {
    EXPECT_FALSE(AnotherInstanceRunning());
    EXPECT_FALSE(AnotherInstanceRunning()) << "asking again is not a second instance";
    SingleInstanceLock other(kSingleInstanceName);
    EXPECT_TRUE(other.AnotherInstanceRunning());
}

TEST(Win32Process, ExecutableFolderHoldsTheTestProgram) {
    const std::wstring folder = ExecutableFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_NE(folder.back(), L'\\');
    const std::wstring self = folder + L"\\win_tests.exe";
    EXPECT_NE(GetFileAttributesW(self.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST(Win32Process, ArgumentTextFollowsTheProgramName) {
    // gtest passes its own arguments; whatever they are, they follow the name and one blank.
    const std::wstring line = GetCommandLineW();
    const std::wstring text = CommandLineArgumentText();
    ASSERT_LE(text.size(), line.size());
    EXPECT_EQ(line.substr(line.size() - text.size()), text);
}

TEST(Win32Services, InstallFillsEveryService) {
    InstallWin32Services();
    const Services& services = CurrentServices();
    EXPECT_NE(services.files, nullptr);
    EXPECT_NE(services.registry, nullptr);
    EXPECT_NE(services.messages, nullptr);
    EXPECT_NE(services.events, nullptr);
    ASSERT_NE(services.codePage, nullptr);
    EXPECT_EQ(services.codePage->Decode("\x80"), L"\u20AC");
}

}  // namespace
}  // namespace pellarine::win32
