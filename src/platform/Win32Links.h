#pragma once
// Which reparse points are links. Only a name surrogate (a junction, a symbolic link, and the other
// kinds that stand for another name) leads a path elsewhere; a cloud file or folder (OneDrive's
// Files On-Demand), a deduplicated or compressed file carries a reparse point too but is itself
// what its name says.

#include <windows.h>

#include <string>

#include "core/FileSystem.h"

namespace pellarine::win32 {

// True for a name surrogate's tag, and for 0: a reparse point whose tag the system does not give
// (Wine shows a host symbolic link as a reparse point without one).
bool IsLinkTag(DWORD tag);

// Whether the entry at `path` itself (not what it leads to) is a link: NotALink also for a missing
// entry, Unknown when it could not be looked at.
LinkState LinkStateOf(const std::wstring& path);

// Whether the entry an open handle names is a link (FileAttributeTagInfo); Unknown when it cannot
// be asked. Only a handle opened with FILE_FLAG_OPEN_REPARSE_POINT can name a link.
LinkState LinkStateOf(HANDLE entry);

}  // namespace pellarine::win32
