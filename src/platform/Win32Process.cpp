#include "platform/Win32Process.h"

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <string>

#include "core/CommandLine.h"
#include "platform/UniqueHandle.h"

namespace pellarine::win32 {

namespace {

// The SID a token names for `kind` (TokenUser or TokenOwner), copied into `sid`.
bool TokenSid(HANDLE token, TOKEN_INFORMATION_CLASS kind, BYTE (&sid)[SECURITY_MAX_SID_SIZE]) {
    BYTE buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    if (!GetTokenInformation(token, kind, buffer, sizeof buffer, &size)) return false;
    PSID found = kind == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid
                                   : reinterpret_cast<TOKEN_OWNER*>(buffer)->Owner;
    return CopySid(SECURITY_MAX_SID_SIZE, sid, found) != 0;
}

// True when `object` belongs to the administrators' group or to this process's user (or the owner
// its token gives new objects): a mutex of the session name that a Pellarine made, not one another
// user put there to keep Pellarine from starting. A descriptor without an owner (Wine's objects
// have none) tells nothing, and counts as Pellarine's, as it always did.
bool OwnedByAdministratorsOrMe(HANDLE object) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(object, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr, nullptr,
                        &descriptor) != ERROR_SUCCESS) {
        return true;
    }
    bool mine = owner == nullptr || IsWellKnownSid(owner, WinBuiltinAdministratorsSid) != 0;
    KernelHandle token;
    if (!mine && OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Put())) {
        for (TOKEN_INFORMATION_CLASS kind : {TokenUser, TokenOwner}) {
            BYTE sid[SECURITY_MAX_SID_SIZE];
            if (!mine && TokenSid(token.Get(), kind, sid)) mine = EqualSid(owner, sid) != 0;
        }
    }
    LocalFree(descriptor);
    return mine;
}

}  // namespace

SingleInstanceLock::SingleInstanceLock(const wchar_t* name) {
    mutex_.Reset(CreateMutexW(nullptr, FALSE, name));
    // A mutex of this name we may not open, or one that neither the administrators nor this user
    // made, is another user's: it says nothing about a Pellarine running.
    anotherInstance_ =
        mutex_.Valid() && GetLastError() == ERROR_ALREADY_EXISTS && OwnedByAdministratorsOrMe(mutex_.Get());
}

bool AnotherInstanceRunning() {
    static const SingleInstanceLock lock;
    return lock.AnotherInstanceRunning();
}

std::wstring ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring CommandLineArgumentText() {
    return ArgumentText(GetCommandLineW());
}

}  // namespace pellarine::win32
