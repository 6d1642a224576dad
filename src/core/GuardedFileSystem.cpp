#include "core/GuardedFileSystem.h"

#include "core/LanguageFile.h"
#include "core/TextKeys.h"
#include "core/UserRights.h"

namespace pellarine {
namespace {

// Whether `path` is `folder` or lies inside it.
bool Inside(const std::wstring& path, const std::wstring& folder) {
    return path == folder || (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
                              path[folder.size()] == L'\\');
}

Status Refusal(const text::Message& message, const std::wstring& entry) {
    return Status::Failed(GetText(message.text) + L" " + entry);
}

}  // namespace

GuardedFileSystem::GuardedFileSystem(FileSystem& inner, std::wstring base, std::wstring changeRoot)
    : inner_(inner), base_(std::move(base)), changeRoot_(std::move(changeRoot)) {}

Result<GuardedFileSystem::Holds> GuardedFileSystem::HoldTheWayDown(const std::wstring& from, const std::wstring& path) {
    Holds holds;
    std::size_t at = from.size();
    if (at > 0 && from.back() == L'\\') --at;  // a drive's root, "d:\"
    for (;;) {
        const std::size_t next = path.find(L'\\', at + 1);
        if (next == std::wstring::npos) return holds;  // the entry itself is the operation's to open
        const std::wstring folder = path.substr(0, next);
        Result<std::unique_ptr<FolderHold>> hold = inner_.HoldFolder(folder);
        if (!hold) {
            return inner_.LookAtLink(folder) == LinkState::Link ? Refusal(text::kErrorReparsePoint, folder)
                                                                 : Refusal(text::kErrorLookUp, folder);
        }
        holds.push_back(hold.Take());
        at = next;
    }
}

Result<GuardedFileSystem::Holds> GuardedFileSystem::MayChange(const std::wstring& path) {
    if (!Inside(path, changeRoot_) || !Inside(path, base_) || path == base_) return Refusal(text::kErrorNotProtected, path);
    return HoldTheWayDown(base_, path);
}

Status GuardedFileSystem::DeletePath(const std::wstring& path, ListingScope scope) {
    const Result<Holds> held = MayChange(path);
    if (!held) return held.status();
    return inner_.DeleteEntryItself(path, scope);
}

Status GuardedFileSystem::RenameEntryItself(const std::wstring& from, const std::wstring& to, Replacing replacing) {
    const Result<Holds> heldFrom = MayChange(from);
    if (!heldFrom) return heldFrom.status();
    const Result<Holds> heldTo = MayChange(to);
    if (!heldTo) return heldTo.status();
    return inner_.RenameEntryItself(from, to, replacing);
}

Status GuardedFileSystem::RenamePath(const std::wstring& from, const std::wstring& to) {
    return RenameEntryItself(from, to, Replacing::No);
}

Status GuardedFileSystem::RenameReplacing(const std::wstring& from, const std::wstring& to) {
    return RenameEntryItself(from, to, Replacing::Yes);
}

Status GuardedFileSystem::CreateFolder(const std::wstring& path) {
    const Result<Holds> held = MayChange(path);
    if (!held) return held.status();
    return inner_.CreateFolder(path);
}

Result<std::unique_ptr<ReadableFile>> GuardedFileSystem::OpenForReading(const std::wstring& path) {
    std::wstring from = base_;
    if (!Inside(path, base_)) {
        const std::vector<std::wstring> folders = FolderAndParents(path);
        if (folders.empty()) return Refusal(text::kErrorLookUp, path);
        from = folders.back();  // the drive's root
    }
    const Result<Holds> held = HoldTheWayDown(from, path);
    if (!held) return held.status();
    return inner_.OpenWithoutFollowingLinks(path);
}

Result<std::unique_ptr<WritableFile>> GuardedFileSystem::CreateForWriting(const std::wstring& path) {
    const Result<Holds> held = MayChange(path);
    if (!held) return held.status();
    return inner_.CreateForWriting(path);
}

}  // namespace pellarine
