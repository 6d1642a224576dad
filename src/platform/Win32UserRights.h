#pragma once
// The signed-in player's rights for what Pellarine does on the player's behalf (core/UserRights.h
// holds the rules): the facts read from this process and the desktop, programs started with the
// desktop shell's token, and the thread's file operations done as the player.

#include <windows.h>

#include <functional>
#include <string>

#include "core/Result.h"
#include "core/UserRights.h"
#include "platform/UniqueHandle.h"

namespace pellarine::win32 {

// This process's elevation (TokenElevation) and the process of the desktop's shell window
// (GetShellWindow; Wine registers none, so there it is 0).
bool RunsElevated();
std::uint32_t DesktopShellProcessId();
RightsFacts CurrentRightsFacts();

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

// Where the facts come from: CurrentRightsFacts, or a test's own.
using RightsFactsSource = std::function<RightsFacts()>;

// A copy of the token of process `processId`: TokenPrimary to start a program with it,
// TokenImpersonation to act as its user; the system's reason on failure.
Result<KernelHandle> CopyProcessToken(std::uint32_t processId, TOKEN_TYPE type);

// Starts `executable` with `commandLine` (which names the program first) in `folder`, shown as
// `show`, and does not wait. With the desktop shell's token (CreateProcessWithTokenW) when the
// facts say DesktopUser; otherwise as Pellarine (CreateProcessW). When the shell's token cannot be
// had, nothing starts: the failure is returned, never a start with Pellarine's rights.
Status StartForPlayer(const RightsFacts& facts, const std::wstring& executable, std::wstring commandLine,
                      const std::wstring& folder, WORD show);

// While it lives, the calling thread acts as the desktop user when the facts say DesktopUser
// (ImpersonateLoggedOnUser with the shell's token), so the file system checks the player's rights
// on every file the thread opens, creates or deletes; otherwise nothing changes. When the
// shell's token cannot be had, Impersonating() is false and `Failure()` gives the reason.
class ActAsPlayer {
public:
    explicit ActAsPlayer(const RightsFacts& facts);
    ~ActAsPlayer();
    ActAsPlayer(const ActAsPlayer&) = delete;
    ActAsPlayer& operator=(const ActAsPlayer&) = delete;
    bool Impersonating() const { return impersonating_; }
    const Status& Failure() const { return failure_; }

private:
    bool impersonating_ = false;
    Status failure_ = Status::Ok();
};

}  // namespace pellarine::win32
