#pragma once
// The base of the file-system doubles: every call goes to another file system, each path through
// MapPath first (unchanged here). A double overrides only what it changes and calls the base for
// the rest.

#include <memory>
#include <string>

#include "core/FileSystem.h"

namespace pellarine::testing {

// The entry-itself operations (RenameEntryItself, DeleteEntryItself) keep FileSystem's defaults,
// which go through this object's RenamePath and DeletePath, so a double's own ones apply to them.
class ForwardingFileSystem : public FileSystem {
public:
    explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}

    bool PathExists(const std::wstring& path, ListingScope scope) override {
        return inner_.PathExists(MapPath(path), scope);
    }
    Presence LookUp(const std::wstring& path, ListingScope scope) override {
        return inner_.LookUp(MapPath(path), scope);
    }
    Presence HoldsAnyEntry(const std::wstring& folder) override { return inner_.HoldsAnyEntry(MapPath(folder)); }
    Status DeletePath(const std::wstring& path, ListingScope scope) override {
        return inner_.DeletePath(MapPath(path), scope);
    }
    Status RenamePath(const std::wstring& from, const std::wstring& to) override {
        return inner_.RenamePath(MapPath(from), MapPath(to));
    }
    Status RenameReplacing(const std::wstring& from, const std::wstring& to) override {
        return inner_.RenameReplacing(MapPath(from), MapPath(to));
    }
    LinkState LookAtLink(const std::wstring& path) override { return inner_.LookAtLink(MapPath(path)); }
    Result<std::unique_ptr<FolderHold>> HoldFolder(const std::wstring& folder) override {
        return inner_.HoldFolder(MapPath(folder));
    }
    Status CreateFolder(const std::wstring& path) override { return inner_.CreateFolder(MapPath(path)); }
    Result<std::unique_ptr<ReadableFile>> OpenForReading(const std::wstring& path) override {
        return inner_.OpenForReading(MapPath(path));
    }
    Result<std::unique_ptr<ReadableFile>> OpenWithoutFollowingLinks(const std::wstring& path) override {
        return inner_.OpenWithoutFollowingLinks(MapPath(path));
    }
    Result<std::unique_ptr<WritableFile>> CreateForWriting(const std::wstring& path) override {
        return inner_.CreateForWriting(MapPath(path));
    }

protected:
    virtual std::wstring MapPath(const std::wstring& path) const { return path; }

private:
    FileSystem& inner_;
};

// A file system whose drive letters lie in a test folder: "e:\x" is <root>\drives\e\x for every
// letter, so that no drive of the machine is ever searched; paths inside the root stay as they are.
class MappedDrives : public ForwardingFileSystem {
public:
    MappedDrives(FileSystem& inner, std::wstring root) : ForwardingFileSystem(inner), root_(std::move(root)) {}

    // Where a drive's root lies.
    std::wstring DriveFolder(wchar_t letter) const { return root_ + L"\\drives\\" + std::wstring(1, letter); }

protected:
    std::wstring MapPath(const std::wstring& path) const override {
        if (path.rfind(root_, 0) == 0) return path;
        if (path.size() >= 3 && path[1] == L':' && path[2] == L'\\') return DriveFolder(path[0]) + path.substr(2);
        return path;
    }

private:
    std::wstring root_;
};

}  // namespace pellarine::testing
