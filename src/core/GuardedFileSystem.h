#pragma once
// The file system as the elevated part sees it. It changes entries only inside Myst IV's data folder,
// and never through a link or to one: the base folder and every folder above it are held by the
// caller (FileSystem::HoldFolder), so none of them can be swapped for a link meanwhile; for each
// operation every folder on the way down from the base to the entry is held as well while it
// runs, and the entry itself is opened before it is changed (FileSystem::RenameEntryItself,
// DeleteEntryItself, CreateForWriting). A link, or an entry that could not be looked at, refuses the
// operation. Files outside the base (the DVDs) are read the same way, every folder below the
// drive's root held, and never through a link.

#include <memory>
#include <string>
#include <vector>

#include "core/FileSystem.h"

namespace pellarine {

class GuardedFileSystem final : public FileSystem {
public:
    // `base`: the deepest folder the caller holds (the data folder, or Myst IV's folder when the
    // game has no data folder); `changeRoot`: the folder changes stay in (the data folder).
    GuardedFileSystem(FileSystem& inner, std::wstring base, std::wstring changeRoot);

    bool PathExists(const std::wstring& path, ListingScope scope) override { return inner_.PathExists(path, scope); }
    Presence LookUp(const std::wstring& path, ListingScope scope) override { return inner_.LookUp(path, scope); }
    Presence HoldsAnyEntry(const std::wstring& folder) override { return inner_.HoldsAnyEntry(folder); }
    LinkState LookAtLink(const std::wstring& path) override { return inner_.LookAtLink(path); }
    Result<std::unique_ptr<FolderHold>> HoldFolder(const std::wstring& folder) override {
        return inner_.HoldFolder(folder);
    }
    Status DeletePath(const std::wstring& path, ListingScope scope) override;
    Status RenamePath(const std::wstring& from, const std::wstring& to) override;
    Status RenameReplacing(const std::wstring& from, const std::wstring& to) override;
    Status RenameEntryItself(const std::wstring& from, const std::wstring& to, Replacing replacing) override;
    Status DeleteEntryItself(const std::wstring& path, ListingScope scope) override { return DeletePath(path, scope); }
    Status CreateFolder(const std::wstring& path) override;
    Result<std::unique_ptr<ReadableFile>> OpenForReading(const std::wstring& path) override;
    Result<std::unique_ptr<ReadableFile>> OpenWithoutFollowingLinks(const std::wstring& path) override {
        return OpenForReading(path);
    }
    Result<std::unique_ptr<WritableFile>> CreateForWriting(const std::wstring& path) override;

private:
    using Holds = std::vector<std::unique_ptr<FolderHold>>;
    // The folders strictly between `from` and `path`, held; the refusal, in the language file's
    // words and naming the folder, when one is a link or cannot be held.
    Result<Holds> HoldTheWayDown(const std::wstring& from, const std::wstring& path);
    // HoldTheWayDown from the base, for an entry the part may change: one in the change root.
    Result<Holds> MayChange(const std::wstring& path);

    FileSystem& inner_;
    std::wstring base_;
    std::wstring changeRoot_;
};

}  // namespace pellarine
