#pragma once
// Who may change a folder or file, read from its security descriptor (core/UserRights.h decides
// whether that is enough to trust it).

#include <windows.h>

#include <string>

#include "core/UserRights.h"

namespace pellarine::win32 {

// The owner and whether anyone but the administrators, the system and TrustedInstaller is allowed
// to add, change, delete or re-permit entries, by `descriptor`'s DACL: an allowing entry that applies
// to the object itself (not one only inherited by what is created in it) with any such right. No
// DACL at all lets everyone write. `attributes` are the entry's file attributes (for the link bit).
FolderSecurity FolderSecurityFromDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD attributes);

// The same for the entry at `path` (GetNamedSecurityInfoW); a missing entry, or one whose
// descriptor cannot be read, is reported as not existing, so it is never trusted.
FolderSecurity FolderSecurityOf(const std::wstring& path);

}  // namespace pellarine::win32
