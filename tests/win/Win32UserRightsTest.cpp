// This process's elevation, and the redirection trust policy.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/Win32UserRights.h"

namespace pellarine::win32 {
namespace {

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// Wine has no split token: it reports every program as elevated, whatever its manifest asks for.
TEST(Win32UserRights, UnderWineEveryProgramCountsAsElevated) {
    if (!UnderWine()) GTEST_SKIP() << "not Wine";
    EXPECT_TRUE(RunsElevated());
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
