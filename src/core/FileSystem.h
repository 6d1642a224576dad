#pragma once
// Files and folders as the program sees them. Paths are Windows paths ("c:\games\myst4\data\german");
// the Win32 service passes them on unchanged, the host service used by native tools and tests maps
// "\" to "/".

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/Result.h"

namespace pellarine {

// Which entries a directory listing counts.
enum class ListingScope {
    FilesOnly,        // ordinary files that are neither hidden nor system files
    FilesAndFolders,  // folders too (whatever their attributes), and still those files
};

// What a look at one path found. Unknown: the listing failed for another reason than a missing
// entry or folder (no rights, a drive without a medium, a damaged folder), so nothing is known.
enum class Presence { Absent, Present, Unknown };

// What a look at one entry found about links: NotALink also for a missing entry.
enum class LinkState { NotALink, Link, Unknown };

class ReadableFile {
public:
    virtual ~ReadableFile() = default;
    virtual std::int64_t Size() const = 0;
    // Reads up to `count` bytes at the current position; returns how many were read.
    // Fewer than asked means the end of the file was reached, or a read failed (then failed() is true).
    virtual std::size_t Read(void* buffer, std::size_t count) = 0;
    virtual bool failed() const = 0;
};

class WritableFile {
public:
    virtual ~WritableFile() = default;
    virtual Status Write(const void* data, std::size_t count) = 0;
    virtual std::int64_t Size() const = 0;
    // Flushes and closes; a failure here means the file's content may be incomplete.
    virtual Status Close() = 0;
    // Close() then leaves writing the data through to the disk to the system and returns sooner:
    // for a file that can always be written again (a page file, from its savegame). A file that
    // does not take the hint flushes all the same.
    virtual void SkipFlushOnClose() {}
};

class FileSystem {
public:
    virtual ~FileSystem() = default;

    // True when a directory listing of `path` finds an entry. The path is a listing pattern:
    // "*" and "?" match any name. Any failure of the listing yields false.
    virtual bool PathExists(const std::wstring& path, ListingScope scope) = 0;

    // Like PathExists for a path without wildcards, but tells "not there" from "could not look":
    // a decision to delete, rename or start acts on Present and Absent only. The default is for
    // doubles that cannot fail; the real file systems override it.
    virtual Presence LookUp(const std::wstring& path, ListingScope scope) {
        return PathExists(path, scope) ? Presence::Present : Presence::Absent;
    }

    // Whether the folder holds any entry at all: files and folders, hidden and system ones too
    // (never "." or ".."). Absent also for a missing folder; Unknown when it could not be listed.
    // The default, for doubles that cannot list, never claims to know.
    virtual Presence HoldsAnyEntry(const std::wstring& folder) {
        static_cast<void>(folder);
        return Presence::Unknown;
    }

    // When LookUp(path, scope) finds the entry, removes the (empty) folder (FilesAndFolders) or
    // deletes the file (FilesOnly); when it finds nothing, does nothing and succeeds; when the look
    // fails, fails.
    virtual Status DeletePath(const std::wstring& path, ListingScope scope) = 0;

    // Gives a file or folder another name; an entry of the new name is never replaced.
    virtual Status RenamePath(const std::wstring& from, const std::wstring& to) = 0;

    // Gives the file `from` the name `to` in one step, replacing a file of that name when there is
    // one, so that `to` names either the old file or the new one at every moment.
    virtual Status RenameReplacing(const std::wstring& from, const std::wstring& to) = 0;

    // RenamePath (Replacing::Yes: RenameReplacing) and DeletePath done to the entry itself: it is
    // opened first without following a link, refused when it is one, and what was opened is what
    // is renamed or deleted, whatever its name leads to by then. The defaults, for doubles, look
    // by path first.
    enum class Replacing { No, Yes };
    virtual Status RenameEntryItself(const std::wstring& from, const std::wstring& to, Replacing replacing) {
        if (LookAtLink(from) != LinkState::NotALink) return Status::Failed({});
        return replacing == Replacing::Yes ? RenameReplacing(from, to) : RenamePath(from, to);
    }
    virtual Status DeleteEntryItself(const std::wstring& path, ListingScope scope) {
        if (LookAtLink(path) != LinkState::NotALink) return Status::Failed({});
        return DeletePath(path, scope);
    }

    // Whether `path` names an entry (file or folder) that is a link: a junction, a symbolic link
    // (a reparse point that stands for another name; a cloud file or folder is none). The entry
    // itself is asked about, not what it leads to; a missing entry is none; Unknown when the entry
    // could not be looked at. A program with administrator rights changes nothing through a link,
    // nor where it could not tell.
    virtual LinkState LookAtLink(const std::wstring& path) = 0;

    // Keeps `folder` from being renamed, deleted or replaced by anyone while the hold lives (the
    // Win32 service opens it without sharing its deletion), so that a path through it keeps naming
    // the same folder. Fails for a link or a folder that could not be opened so. The default, for
    // doubles, holds nothing and only refuses a link or a missing folder.
    class FolderHold {
    public:
        virtual ~FolderHold() = default;
    };
    virtual Result<std::unique_ptr<FolderHold>> HoldFolder(const std::wstring& folder) {
        if (LookAtLink(folder) != LinkState::NotALink || LookUp(folder, ListingScope::FilesAndFolders) != Presence::Present)
            return Result<std::unique_ptr<FolderHold>>::Failed({});
        return std::make_unique<FolderHold>();
    }

    // Creates one folder; its parent must exist.
    virtual Status CreateFolder(const std::wstring& path) = 0;

    // Opens an existing file; fails with the system's reason.
    virtual Result<std::unique_ptr<ReadableFile>> OpenForReading(const std::wstring& path) = 0;

    // Opens an existing file that is neither a link nor a file with a second name (a hard link),
    // looked at through the opened entry itself. The default, for doubles, looks by path first.
    virtual Result<std::unique_ptr<ReadableFile>> OpenWithoutFollowingLinks(const std::wstring& path) {
        if (LookAtLink(path) != LinkState::NotALink) return Result<std::unique_ptr<ReadableFile>>::Failed({});
        return OpenForReading(path);
    }

    // Creates the file anew; an existing file of that name is replaced whole. The Win32 service
    // refuses an entry that is a reparse point or has a second name (a hard link), rather than
    // write into the file it leads to.
    virtual Result<std::unique_ptr<WritableFile>> CreateForWriting(const std::wstring& path) = 0;
};

}  // namespace pellarine
