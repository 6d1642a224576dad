#include "platform/Win32UserRights.h"

#include "platform/UniqueHandle.h"
#include "platform/Win32FolderSecurity.h"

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

bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

bool Win32Rights::RunsAsAdministrator() { return RunsElevated() && !UnderWine(); }

FolderSecurity Win32Rights::SecurityOf(const std::wstring& path) { return FolderSecurityOf(path); }

bool EnforceRedirectionTrust(SetMitigationPolicyFunction setPolicy) {
    if (setPolicy == nullptr) {
        setPolicy = reinterpret_cast<SetMitigationPolicyFunction>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetProcessMitigationPolicy")));
    }
    if (setPolicy == nullptr) return false;
    DWORD flags = kEnforceRedirectionTrust;
    return setPolicy(static_cast<PROCESS_MITIGATION_POLICY>(kRedirectionTrustPolicy), &flags, sizeof flags) != 0;
}

}  // namespace pellarine::win32
