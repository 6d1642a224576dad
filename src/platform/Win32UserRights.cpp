/*
 * Reads facts about this process and the desktop, and uses them to start a program or run the
 * calling thread as the desktop user. StartForPlayer and ActAsPlayer both put the facts to
 * ChooseActingUser and, for DesktopUser, get the shell's token from CopyProcessToken, as a primary
 * and an impersonation token respectively. If that copy fails, both report it and go no further.
 * EnforceRedirectionTrust stands apart: it uses none of the facts and sets a policy for the whole
 * process.
 */
#include "platform/Win32UserRights.h"

#include <utility>

#include "platform/Win32Error.h"

namespace pellarine::win32 {

// A token that cannot be opened or queried counts as not elevated.
bool RunsElevated() {
    KernelHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put())) return false;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (!GetTokenInformation(token.Get(), TokenElevation, &elevation, sizeof elevation, &size)) return false;
    return elevation.TokenIsElevated != 0;
}

std::uint32_t DesktopShellProcessId() {
    const HWND shell = GetShellWindow();
    if (shell == nullptr) return 0;
    // Stays 0, the same answer as for no shell window, if the window goes away before the next
    // call.
    DWORD processId = 0;
    GetWindowThreadProcessId(shell, &processId);
    return processId;
}

RightsFacts CurrentRightsFacts() {
    return {.elevated = RunsElevated(), .shellProcessId = DesktopShellProcessId(),
            .ownProcessId = GetCurrentProcessId()};
}

bool EnforceRedirectionTrust(SetMitigationPolicyFunction setPolicy) {
    if (setPolicy == nullptr) {
        setPolicy = reinterpret_cast<SetMitigationPolicyFunction>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetProcessMitigationPolicy")));
    }
    if (setPolicy == nullptr) return false;
    DWORD flags = kEnforceRedirectionTrust;
    return setPolicy(static_cast<PROCESS_MITIGATION_POLICY>(kRedirectionTrustPolicy), &flags, sizeof flags) != 0;
}

Result<KernelHandle> CopyProcessToken(std::uint32_t processId, TOKEN_TYPE type) {
    KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    KernelHandle token;
    KernelHandle copy;
    // The chain stops at the first call that fails, so none runs on a handle that was not
    // obtained. The rights asked for cover both uses of the copy, starting a process and
    // impersonating.
    if (!process || !OpenProcessToken(process.Get(), TOKEN_DUPLICATE | TOKEN_QUERY, token.Put()) ||
        !DuplicateTokenEx(token.Get(),
                          TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT |
                              TOKEN_ADJUST_SESSIONID | TOKEN_IMPERSONATE,
                          nullptr, SecurityImpersonation, type, copy.Put())) {
        return FailureStatus();
    }
    return Result<KernelHandle>(std::move(copy));
}

// Takes commandLine by value because CreateProcessW may write into the buffer it is given.
Status StartForPlayer(const RightsFacts& facts, const std::wstring& executable, std::wstring commandLine,
                      const std::wstring& folder, WORD show) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = show;
    PROCESS_INFORMATION process{};
    // A null folder gives the new process this one's current folder.
    const wchar_t* currentFolder = folder.empty() ? nullptr : folder.c_str();
    if (ChooseActingUser(facts) == ActingUser::DesktopUser) {
        const Result<KernelHandle> token = CopyProcessToken(facts.shellProcessId, TokenPrimary);
        if (!token) return token.status();
        // No environment of Pellarine's is handed on: the system gives the new process its own.
        if (!CreateProcessWithTokenW(token->Get(), 0, executable.c_str(), commandLine.data(), 0, nullptr, currentFolder,
                                     &startup, &process)) {
            return FailureStatus();
        }
    } else if (!CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               currentFolder, &startup, &process)) {
        return FailureStatus();
    }
    // Not waited for: both handles go at once.
    KernelHandle(process.hThread).Close();
    KernelHandle(process.hProcess).Close();
    return Status::Ok();
}

// Impersonating() is also false when the facts call for no change, but then Failure() stays Ok,
// which tells the two cases apart. Impersonation belongs to the thread, so the object must be
// destroyed on the thread that made it.
ActAsPlayer::ActAsPlayer(const RightsFacts& facts) {
    if (ChooseActingUser(facts) != ActingUser::DesktopUser) return;
    const Result<KernelHandle> token = CopyProcessToken(facts.shellProcessId, TokenImpersonation);
    if (!token) {
        failure_ = token.status();
        return;
    }
    if (!ImpersonateLoggedOnUser(token->Get())) {
        failure_ = FailureStatus();
        return;
    }
    impersonating_ = true;
}

ActAsPlayer::~ActAsPlayer() {
    // A thread that cannot return to its own rights must not go on with the player's: it would
    // then do Pellarine's work with the wrong token. RevertToSelf fails only when the system is
    // failing as well.
    if (impersonating_ && !RevertToSelf()) ExitProcess(4);
}

}  // namespace pellarine::win32
