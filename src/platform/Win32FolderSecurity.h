#pragma once
// Who may change a folder or file, read from its security descriptor (core/UserRights.h decides
// whether that is enough to trust it).

#include <windows.h>

#include <string>

#include "core/UserRights.h"

namespace pellarine::win32 {

// The owner and whether anyone but the administrators, the system and TrustedInstaller is allowed
// to add, change, delete or re-permit entries (usersMayWrite), or to delete, rename or re-permit the
// folder or its entries (usersMayReplace), by `descriptor`'s DACL: an allowing entry that applies to
// the object itself (not one only inherited by what is created in it) with any such right; an
// allowing entry of another layout than the plain one counts as allowing everything. No DACL at all
// lets everyone write. The link and the names are the caller's to fill in.
FolderSecurity FolderSecurityFromDescriptor(PSECURITY_DESCRIPTOR descriptor);

// The same for the entry at `path` itself, opened without following a link: its descriptor, whether
// it is a link (by the entry and by its path: Wine shows a host symbolic link only by its path) and
// its number of names. A missing entry is Missing; one that cannot be opened or whose descriptor
// cannot be read is Unreadable, so neither is ever trusted.
FolderSecurity FolderSecurityOf(const std::wstring& path);

}  // namespace pellarine::win32
