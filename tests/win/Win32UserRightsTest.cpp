// The facts behind whose rights a start gets, and the redirection trust policy.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/Win32UserRights.h"

namespace pellarine::win32 {
namespace {

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Wine has no split token and no shell window: every program is elevated and nobody's token can
// be taken, so programs start as they always did. On Windows the same facts come from the real
// token and desktop.
TEST(Win32UserRights, UnderWineEveryProgramCountsAsElevatedWithoutAShellWindow) {
    if (!UnderWine()) GTEST_SKIP() << "not Wine";
    const RightsFacts facts = CurrentRightsFacts();
    EXPECT_TRUE(facts.elevated);
    EXPECT_EQ(facts.shellProcessId, 0u);
    EXPECT_EQ(facts.ownProcessId, GetCurrentProcessId());
    EXPECT_EQ(ChooseActingUser(facts), ActingUser::Nobody);
}

TEST(Win32UserRights, ActingAsThePlayerWithoutAShellChangesNothing) {
    const ActAsPlayer player(RightsFacts{.elevated = true, .shellProcessId = 0, .ownProcessId = GetCurrentProcessId()});
    EXPECT_FALSE(player.Impersonating());
    EXPECT_TRUE(player.Failure());
    HANDLE token = nullptr;
    EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) << "the thread impersonates";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_TOKEN));
}

// A shell's process (here a suspended one of this user): its token is taken and the thread acts as
// its user until the object goes.
TEST(Win32UserRights, ActingAsThePlayerImpersonatesTheShellsUserUntilItEnds) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION shell{};
    wchar_t commandLine[] = L"cmd.exe /c exit";
    ASSERT_TRUE(CreateProcessW(nullptr, commandLine, nullptr, nullptr, FALSE, CREATE_SUSPENDED | CREATE_NO_WINDOW,
                               nullptr, nullptr, &startup, &shell));
    {
        const ActAsPlayer player(
            RightsFacts{.elevated = true, .shellProcessId = shell.dwProcessId, .ownProcessId = GetCurrentProcessId()});
        EXPECT_TRUE(player.Impersonating()) << ::testing::PrintToString(player.Failure().detail());
        HANDLE token = nullptr;
        EXPECT_TRUE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) << "no impersonation";
        if (token) CloseHandle(token);
    }
    HANDLE token = nullptr;
    EXPECT_FALSE(OpenThreadToken(GetCurrentThread(), TOKEN_QUERY, TRUE, &token)) << "still impersonating";
    TerminateProcess(shell.hProcess, 0);
    WaitForSingleObject(shell.hProcess, 10000);
    CloseHandle(shell.hThread);
    CloseHandle(shell.hProcess);
}

struct PolicyCall {
    int calls = 0;
    PROCESS_MITIGATION_POLICY policy{};
    DWORD flags = 0;
    SIZE_T size = 0;
};
PolicyCall recorded;

BOOL WINAPI RecordPolicy(PROCESS_MITIGATION_POLICY policy, PVOID buffer, SIZE_T size) {
    ++recorded.calls;
    recorded.policy = policy;
    recorded.size = size;
    recorded.flags = *static_cast<DWORD*>(buffer);
    return TRUE;
}
BOOL WINAPI RefusePolicy(PROCESS_MITIGATION_POLICY, PVOID, SIZE_T) {
    SetLastError(ERROR_INVALID_PARAMETER);  // a Windows that has the function but not the policy
    return FALSE;
}

TEST(Win32UserRights, RedirectionTrustIsEnforcedWhereWindowsHasIt) {
    recorded = {};
    EXPECT_TRUE(EnforceRedirectionTrust(RecordPolicy));
    EXPECT_EQ(recorded.calls, 1);
    EXPECT_EQ(static_cast<int>(recorded.policy), 16) << "ProcessRedirectionTrustPolicy";
    EXPECT_EQ(recorded.flags, 1u) << "EnforceRedirectionTrust, not only audited";
    EXPECT_EQ(recorded.size, sizeof(DWORD));

    EXPECT_FALSE(EnforceRedirectionTrust(RefusePolicy));
}

}  // namespace
}  // namespace pellarine::win32
