#pragma once
// Files and folders through the Win32 wide-character functions, so paths are Unicode whatever the
// ANSI code page is. A failure's detail is the system's own words for it (in the language of
// Windows) and its number, never a sentence of ours: the caller names the file in its keyed text.

#include "core/FileSystem.h"

namespace pellarine::win32 {

class Win32FileSystem final : public FileSystem {
public:
    bool PathExists(const std::wstring& path, ListingScope scope) override;
    Presence LookUp(const std::wstring& path, ListingScope scope) override;
    Presence HoldsAnyEntry(const std::wstring& folder) override;
    Status DeletePath(const std::wstring& path, ListingScope scope) override;
    Status RenamePath(const std::wstring& from, const std::wstring& to) override;
    Status RenameReplacing(const std::wstring& from, const std::wstring& to) override;
    Status RenameEntryItself(const std::wstring& from, const std::wstring& to, Replacing replacing) override;
    Status DeleteEntryItself(const std::wstring& path, ListingScope scope) override;
    LinkState LookAtLink(const std::wstring& path) override;
    Result<std::unique_ptr<FolderHold>> HoldFolder(const std::wstring& folder) override;
    Status CreateFolder(const std::wstring& path) override;
    Result<std::unique_ptr<ReadableFile>> OpenForReading(const std::wstring& path) override;
    Result<std::unique_ptr<ReadableFile>> OpenWithoutFollowingLinks(const std::wstring& path) override;
    Result<std::unique_ptr<WritableFile>> CreateForWriting(const std::wstring& path) override;
};

}  // namespace pellarine::win32
