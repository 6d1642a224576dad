#pragma once
// Files and folders of the machine the native tools and tests run on, through std::filesystem.
// Paths are taken as the program writes them, with "\" read as "/". The last piece of a path may
// be a listing pattern with "*" and "?", as on Windows. There are no hidden or system files here:
// every regular file is an ordinary file.

#include <filesystem>

#include "core/FileSystem.h"

namespace pellarine::host {

class HostFileSystem final : public FileSystem {
public:
    bool PathExists(const std::wstring& path, ListingScope scope) override;
    Presence LookUp(const std::wstring& path, ListingScope scope) override;
    Presence HoldsAnyEntry(const std::wstring& folder) override;
    Status DeletePath(const std::wstring& path, ListingScope scope) override;
    Status RenamePath(const std::wstring& from, const std::wstring& to) override;
    Status RenameReplacing(const std::wstring& from, const std::wstring& to) override;
    LinkState LookAtLink(const std::wstring& path) override;
    Status CreateFolder(const std::wstring& path) override;
    Result<std::unique_ptr<ReadableFile>> OpenForReading(const std::wstring& path) override;
    Result<std::unique_ptr<WritableFile>> CreateForWriting(const std::wstring& path) override;
};

// The host path for a path as the program writes it ("\" read as "/", UTF-8 on Linux).
std::filesystem::path ToHostPath(const std::wstring& path);

// True when `name` matches the listing pattern `pattern`: "*" matches any run of characters, "?"
// any one character, letter case significant; "*.*" matches every name, as on Windows.
bool MatchesListingPattern(std::wstring_view name, std::wstring_view pattern);

}  // namespace pellarine::host
