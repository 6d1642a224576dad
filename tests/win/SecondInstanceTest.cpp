// Runs pellarine.exe twice: the second instance ends at once, without a window or a message. And
// the elevated part, which is no second start of the window: it takes no single-instance lock.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "platform/Win32Process.h"
#include "support/ProcessWindows.h"

namespace pellarine {
namespace {

std::wstring ProgramPath() {
    std::string unixPath = PELLARINE_EXE;  // the build's path, reached through Wine's drive Z:
    std::wstring path = L"Z:";
    for (char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(c);
    return path;
}

bool HasVisibleWindow(DWORD process) { return !testing::VisibleWindowsOf(process).empty(); }

// The programs a test starts, in a job that ends them when it closes: with the test, or with its
// process when a failed assertion returns early or the process is ended from outside. An instance
// left running would hold the single-instance lock, and every later start would end silently.
class StartedPrograms {
public:
    StartedPrograms() : job_(CreateJobObjectW(nullptr, nullptr)) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits, sizeof(limits));
    }
    ~StartedPrograms() {
        CloseHandle(job_);  // ends what still runs
        for (const PROCESS_INFORMATION& p : started_) {
            WaitForSingleObject(p.hProcess, 10000);
            CloseHandle(p.hProcess);
            CloseHandle(p.hThread);
        }
    }
    StartedPrograms(const StartedPrograms&) = delete;
    StartedPrograms& operator=(const StartedPrograms&) = delete;

    PROCESS_INFORMATION Start(const std::wstring& arguments = L"") {
        std::wstring commandLine = L"\"" + ProgramPath() + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        PROCESS_INFORMATION process{};
        // Suspended until it is in the job, so nothing of it runs outside.
        EXPECT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                                   nullptr, &startup, &process))
            << GetLastError();
        if (process.hProcess == nullptr) return process;
        EXPECT_TRUE(AssignProcessToJobObject(job_, process.hProcess)) << GetLastError();
        ResumeThread(process.hThread);
        started_.push_back(process);
        return process;
    }

private:
    HANDLE job_;
    std::vector<PROCESS_INFORMATION> started_;
};

TEST(SecondInstance, EndsSilentlyWhileTheFirstRuns) {
    // An instance left over from elsewhere would make the first start below a second instance.
    if (HANDLE held = OpenMutexW(SYNCHRONIZE, FALSE, win32::kSingleInstanceName)) {
        CloseHandle(held);
        FAIL() << "another pellarine.exe (or this test program) already holds the single-instance lock";
    }
    StartedPrograms programs;
    const PROCESS_INFORMATION first = programs.Start();
    ASSERT_NE(first.hProcess, nullptr);
    bool firstShown = false;
    for (int i = 0; i < 450 && !firstShown; ++i) {  // up to 45 s for a cold Wine
        firstShown = HasVisibleWindow(first.dwProcessId);
        if (!firstShown) Sleep(100);
    }
    ASSERT_TRUE(firstShown);

    const PROCESS_INFORMATION second = programs.Start();
    ASSERT_NE(second.hProcess, nullptr);
    bool secondShowedSomething = false;
    DWORD waited = WAIT_TIMEOUT;
    for (int i = 0; i < 450 && waited == WAIT_TIMEOUT; ++i) {
        secondShowedSomething = secondShowedSomething || HasVisibleWindow(second.dwProcessId);
        waited = WaitForSingleObject(second.hProcess, 100);
    }
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(second.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    EXPECT_FALSE(secondShowedSomething);
    // The first one still runs.
    EXPECT_EQ(WaitForSingleObject(first.hProcess, 0), static_cast<DWORD>(WAIT_TIMEOUT));
}

// The elevated part started while a window holds the lock: it does not end as a second instance
// would, but judges its own folder. Under Wine every folder reads as the player's own (the
// descriptors Wine makes up give the Unix user full control), so it refuses in its fixed box, changes
// nothing, and ends with the code that says it explained itself.
TEST(SecondInstance, TheElevatedPartIsNoSecondStartAndRefusesAFolderOthersMayChange) {
    if (GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") == nullptr) {
        GTEST_SKIP() << "only under Wine does every folder read as the player's";
    }
    const win32::SingleInstanceLock window;  // as a running window holds it
    ASSERT_FALSE(window.AnotherInstanceRunning()) << "another pellarine.exe runs";
    StartedPrograms programs;
    const PROCESS_INFORMATION part = programs.Start(L"/elevated urulanguage de");
    ASSERT_NE(part.hProcess, nullptr);
    std::vector<HWND> box;
    for (int i = 0; i < 450 && box.empty() && WaitForSingleObject(part.hProcess, 0) == WAIT_TIMEOUT; ++i) {
        box = testing::VisibleWindowsOf(part.dwProcessId);
        if (box.empty()) Sleep(100);
    }
    ASSERT_EQ(box.size(), 1u) << "no box: it ended as a second instance would";
    wchar_t title[256] = {};
    GetWindowTextW(box[0], title, 256);
    EXPECT_EQ(std::wstring(title), L"Ordner nicht gesch\u00FCtzt / Folder not protected");
    PostMessageW(box[0], WM_COMMAND, IDOK, 0);
    ASSERT_EQ(WaitForSingleObject(part.hProcess, 30000), static_cast<DWORD>(WAIT_OBJECT_0));
    DWORD exitCode = 0;
    GetExitCodeProcess(part.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 1u) << "kElevatedReported";
}

}  // namespace
}  // namespace pellarine
