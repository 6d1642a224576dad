#include "platform/Win32Links.h"

#include "platform/UniqueHandle.h"

namespace pellarine::win32 {

bool IsLinkTag(DWORD tag) { return tag == 0 || IsReparseTagNameSurrogate(tag) != 0; }

LinkState LinkStateOf(const std::wstring& path) {
    // GetFileAttributesW answers for the last name itself: a link is not followed to its target.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? LinkState::NotALink
                                                                               : LinkState::Unknown;
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return LinkState::NotALink;
    // The listing gives the entry's own tag; a wildcard would list other entries.
    if (path.find_first_of(L"*?") != std::wstring::npos) return LinkState::Unknown;
    WIN32_FIND_DATAW entry{};
    FindHandle listing(FindFirstFileW(path.c_str(), &entry));
    if (!listing.Valid()) return LinkState::Link;  // a reparse point whose kind cannot be told
    return IsLinkTag(entry.dwReserved0) ? LinkState::Link : LinkState::NotALink;
}

LinkState LinkStateOf(HANDLE entry) {
    FILE_ATTRIBUTE_TAG_INFO info{};
    if (!GetFileInformationByHandleEx(entry, FileAttributeTagInfo, &info, sizeof info)) return LinkState::Unknown;
    if ((info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) return LinkState::NotALink;
    return IsLinkTag(info.ReparseTag) ? LinkState::Link : LinkState::NotALink;
}

}  // namespace pellarine::win32
