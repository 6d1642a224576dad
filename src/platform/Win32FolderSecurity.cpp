#include "platform/Win32FolderSecurity.h"

#include <aclapi.h>
#include <sddl.h>

#include "platform/UniqueHandle.h"
#include "platform/Win32Links.h"

namespace pellarine::win32 {
namespace {

// NT SERVICE\TrustedInstaller.
constexpr wchar_t kTrustedInstaller[] = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

// A text that cannot be converted counts as no match.
bool SidIs(PSID sid, const wchar_t* text) {
    PSID wanted = nullptr;
    if (!ConvertStringSidToSidW(text, &wanted)) return false;
    const bool same = EqualSid(sid, wanted) != 0;
    LocalFree(wanted);
    return same;
}

FolderOwner OwnerKind(PSID owner) {
    if (owner == nullptr) return FolderOwner::Other;
    if (IsWellKnownSid(owner, WinBuiltinAdministratorsSid)) return FolderOwner::Administrators;
    if (IsWellKnownSid(owner, WinLocalSystemSid)) return FolderOwner::LocalSystem;
    if (SidIs(owner, kTrustedInstaller)) return FolderOwner::TrustedInstaller;
    return FolderOwner::Other;
}

// Accepts the same three identities that OwnerKind names, so a change to one list usually belongs
// in both.
bool IsAdministration(PSID sid) {
    return IsWellKnownSid(sid, WinBuiltinAdministratorsSid) || IsWellKnownSid(sid, WinLocalSystemSid) ||
           SidIs(sid, kTrustedInstaller);
}

// Rights that change what a folder holds, or who may change it.
constexpr ACCESS_MASK kChangingRights = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY | FILE_DELETE_CHILD | DELETE | WRITE_DAC |
                                        WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL | MAXIMUM_ALLOWED;
// Rights that take away or swap the folder or an entry it holds, or give them to others: not the
// rights to add new entries beside them.
constexpr ACCESS_MASK kReplacingRights =
    FILE_DELETE_CHILD | DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_ALL | MAXIMUM_ALLOWED;

// Whether anyone but the administrators, the system and TrustedInstaller is allowed one of `rights`
// on the object itself.
bool OthersMay(PACL dacl, ACCESS_MASK rights) {
    if (dacl == nullptr) return true;  // no DACL: everyone has every right
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        void* entry = nullptr;
        if (!GetAce(dacl, index, &entry)) return true;  // unreadable: assume the worst
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        if (header->AceFlags & INHERIT_ONLY_ACE) continue;  // applies only to what is made inside
        switch (header->AceType) {
            case ACCESS_ALLOWED_ACE_TYPE: break;
            // Allowing entries of other layouts (object, compound, conditional): whom and what
            // they allow is not read here, so they count as allowing everything.
            case ACCESS_ALLOWED_COMPOUND_ACE_TYPE:
            case ACCESS_ALLOWED_OBJECT_ACE_TYPE:
            case ACCESS_ALLOWED_CALLBACK_ACE_TYPE:
            case ACCESS_ALLOWED_CALLBACK_OBJECT_ACE_TYPE: return true;
            default: continue;  // denying, auditing, labels
        }
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        PSID sid = const_cast<DWORD*>(&allowed->SidStart);
        if ((allowed->Mask & rights) != 0 && !IsAdministration(sid)) return true;
    }
    return false;
}

}  // namespace

FolderSecurity FolderSecurityFromDescriptor(PSECURITY_DESCRIPTOR descriptor) {
    FolderSecurity security;
    PSID owner = nullptr;
    BOOL ownerDefaulted = FALSE, daclPresent = FALSE, daclDefaulted = FALSE;
    PACL dacl = nullptr;
    if (descriptor == nullptr || !GetSecurityDescriptorOwner(descriptor, &owner, &ownerDefaulted) ||
        !GetSecurityDescriptorDacl(descriptor, &daclPresent, &dacl, &daclDefaulted)) {
        security.descriptor = Descriptor::Unreadable;
        return security;
    }
    security.descriptor = Descriptor::Read;
    security.owner = OwnerKind(owner);
    security.usersMayWrite = OthersMay(daclPresent ? dacl : nullptr, kChangingRights);
    security.usersMayReplace = OthersMay(daclPresent ? dacl : nullptr, kReplacingRights);
    return security;
}

FolderSecurity FolderSecurityOf(const std::wstring& path) {
    FolderSecurity unreadable;
    unreadable.descriptor = Descriptor::Unreadable;
    const LinkState byPath = LinkStateOf(path);
    if (byPath == LinkState::Unknown) return unreadable;
    KernelHandle entry(CreateFileW(path.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!entry) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
        return unreadable;
    }
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (GetSecurityInfo(entry.Get(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr,
                        nullptr, nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
        return unreadable;
    }
    FolderSecurity security = FolderSecurityFromDescriptor(descriptor);
    LocalFree(descriptor);
    const LinkState byEntry = LinkStateOf(entry.Get());
    BY_HANDLE_FILE_INFORMATION information{};
    if (byEntry == LinkState::Unknown || !GetFileInformationByHandle(entry.Get(), &information)) return unreadable;
    security.link = byPath == LinkState::Link || byEntry == LinkState::Link;
    // A folder has one name; Wine counts a Unix folder's subfolders among its links.
    security.names = (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? 1 : information.nNumberOfLinks;
    return security;
}

}  // namespace pellarine::win32
