#pragma once
// This process's rights, and the one guard the part of Pellarine that runs with administrator
// rights turns on for itself (core/UserRights.h holds the rules).

#include <windows.h>

#include "core/UserRights.h"

namespace pellarine::win32 {

// This process's elevation (TokenElevation).
bool RunsElevated();

// True when the program runs under Wine.
bool UnderWine();

// The rights facts of this process and of the entries it asks about (platform/Win32FolderSecurity.h).
// Wine reports every program as elevated, whatever its manifest asks for, but a program there has
// exactly the rights of the Unix user who runs it, the player's: under Wine it counts as running
// with the player's rights.
class Win32Rights final : public Rights {
public:
    bool RunsAsAdministrator() override;
    FolderSecurity SecurityOf(const std::wstring& path) override;
};

// SetProcessMitigationPolicy, as kernel32 has it from Windows 8 on.
using SetMitigationPolicyFunction = BOOL(WINAPI*)(PROCESS_MITIGATION_POLICY, PVOID, SIZE_T);
// The policy that makes the process ignore junctions and mount points that a user without
// administrator rights made (ProcessRedirectionTrustPolicy, Windows 10 1809 on; not in every SDK).
inline constexpr int kRedirectionTrustPolicy = 16;
inline constexpr DWORD kEnforceRedirectionTrust = 0x1;

// Turns the redirection trust policy on through `setPolicy` (kernel32's, looked up at run time, when
// none is given): from then on the process follows no junction that a non-administrator created,
// whatever the code does. False where Windows lacks the function or the policy (nothing changes).
bool EnforceRedirectionTrust(SetMitigationPolicyFunction setPolicy = nullptr);

}  // namespace pellarine::win32
