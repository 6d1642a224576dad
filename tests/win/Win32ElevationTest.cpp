// The elevated part's start through ShellExecuteExW and the verb "runas", with the stand-in game in
// its place. Under Wine "runas" starts the program as "open" does, without a prompt, and its exit
// code can be read; the prompt, and declining it (ERROR_CANCELLED), only Windows can show.
#include <gtest/gtest.h>

#include <windows.h>

#include "core/CommandLine.h"
#include "platform/Win32Elevation.h"
#include "platform/Win32WindowHandle.h"
#include "support/FakeGame.h"
#include "support/TestFolder.h"

namespace pellarine::win32 {
namespace {

using testing::TestFolder;

constexpr UINT kProbe = WM_APP + 7;

// What the probe message met: whether the owner took input when it was handled.
struct Probe {
    bool handled = false;
    bool ownerEnabled = true;
};
Probe probe;

LRESULT CALLBACK ProbeWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kProbe) {
        probe.handled = true;
        probe.ownerEnabled = IsWindowEnabled(window) != FALSE;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

class Win32ElevationTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetEnvironmentVariableW(L"PELLARINE_FAKEGAME_QUICK", L"1");
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ProbeWindow;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"PellarineElevationProbe";
        RegisterClassW(&windowClass);
        owner_ = CreateWindowExW(0, windowClass.lpszClassName, L"owner", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                 nullptr, windowClass.hInstance, nullptr);
        probe = {};
    }
    void TearDown() override {
        DestroyWindow(owner_);
        for (const wchar_t* name : {L"PELLARINE_FAKEGAME_QUICK", L"PELLARINE_FAKEGAME_EXIT", L"PELLARINE_FAKEGAME_PAUSE_MS"})
            SetEnvironmentVariableW(name, nullptr);
    }
    HWND owner_ = nullptr;
};

// Each argument arrives as it was given; the exit code comes back; meanwhile the window is drawn
// and handles its messages, but takes no input; afterwards it takes input again.
TEST_F(Win32ElevationTest, RunsTheProgramWithItsArgumentsAndWaitsForItsExitCode) {
    TestFolder root;
    testing::InstallFakeGame(root / L"elevated.exe");
    SetEnvironmentVariableW(L"PELLARINE_FAKEGAME_EXIT", L"7");
    SetEnvironmentVariableW(L"PELLARINE_FAKEGAME_PAUSE_MS", L"1500");
    ASSERT_NE(owner_, nullptr);
    PostMessageW(owner_, kProbe, 0, 0);
    const std::vector<std::wstring> arguments = {L"/elevated", L"mystswitch", L"german",
                                                 L"C:\\Program Files (x86)\\Ubisoft\\Myst IV - Revelation"};

    const ElevatedRun run = Win32Elevation(root / L"elevated.exe").RunElevated(ToWindowHandle(owner_), arguments);

    EXPECT_EQ(run.kind, ElevatedRun::Kind::Ended) << ::testing::PrintToString(run.reason);
    EXPECT_EQ(run.exitCode, 7);
    const testing::FakeGameRecord record = testing::WaitForRecord(root / L"elevated.exe");
    EXPECT_EQ(SplitArguments(record[L"arguments"]), arguments) << ::testing::PrintToString(record[L"arguments"]);
    EXPECT_TRUE(probe.handled) << "no message was handled while it ran";
    EXPECT_FALSE(probe.ownerEnabled) << "the window took input while it ran";
    EXPECT_TRUE(IsWindowEnabled(owner_)) << "the window takes input again";
}

TEST_F(Win32ElevationTest, AProgramThatIsNotThereIsNotStartedAndTheSystemSaysWhy) {
    TestFolder root;
    const ElevatedRun run = Win32Elevation(root / L"missing.exe").RunElevated(ToWindowHandle(owner_), {L"/elevated"});
    EXPECT_EQ(run.kind, ElevatedRun::Kind::NotStarted);
    EXPECT_FALSE(run.reason.empty());
    EXPECT_TRUE(IsWindowEnabled(owner_));
}

// Its own program is this one's file.
TEST_F(Win32ElevationTest, TheElevatedPartIsThisProgram) {
    wchar_t self[MAX_PATH * 2];
    EXPECT_EQ(Win32Elevation().ProgramFile(), std::wstring(self, GetModuleFileNameW(nullptr, self, MAX_PATH * 2)));
}

}  // namespace
}  // namespace pellarine::win32
