// Putting a step in order from its run record: taking it back, or finishing it, and doing so for a
// run cut off half way.
#include "core/FolderLinks.h"
#include "core/LanguageFile.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/LanguageInstaller.h"
#include "core/LanguageInstallerSupport.h"
#include "core/Messages.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/UserRights.h"

namespace pellarine {

using namespace installer;

namespace {

// The bytes of the run record at `path`; one that reads short, or is far longer than any record,
// fails.
Result<std::string> ReadRecordBytes(FileSystem& files, const std::wstring& path) {
    Result<std::unique_ptr<ReadableFile>> opened = files.OpenForReading(path);
    if (!opened) return opened.status();
    ReadableFile& in = **opened;
    const std::int64_t size = in.Size();
    // A record names a few dozen files; anything far longer is not one.
    std::string bytes(static_cast<std::size_t>(std::clamp<std::int64_t>(size, 0, 65536)), '\0');
    if (size < 0 || size > 65536 || in.Read(bytes.data(), bytes.size()) != bytes.size() || in.failed())
        return Result<std::string>::Failed(GetText(text::kErrorCopyRead));
    return bytes;
}

// The length of the file at `path`; -1 when it cannot be opened.
std::int64_t LengthOf(FileSystem& files, const std::wstring& path) {
    const Result<std::unique_ptr<ReadableFile>> opened = files.OpenForReading(path);
    return opened ? (*opened)->Size() : -1;
}

}  // namespace

std::vector<std::wstring> LanguageInstaller::Undo() {
    FileSystem& files = Files();
    std::vector<std::wstring> left;
    const auto look = [&](const std::wstring& path) { return files.LookUp(path, ListingScope::FilesOnly); };
    for (auto it = record_.adds.rbegin(); it != record_.adds.rend(); ++it) {
        const std::wstring file = InData(it->file), copy = InData(it->copy);
        const std::wstring kept = it->kept.empty() ? std::wstring() : InData(it->kept);
        Presence hasCopy = look(copy), hasFile = look(file);
        const Presence hasKept = kept.empty() ? Presence::Absent : look(kept);
        if (hasCopy == Presence::Unknown || hasFile == Presence::Unknown || hasKept == Presence::Unknown) {
            // Not known where things stand: the names that may be the step's are named.
            left.push_back(copy);
            if (!kept.empty()) left.push_back(kept);
            continue;
        }
        if (record_.stage == RunStage::Undo) {
            // No final name was given yet: whatever has one, or a ".kept" name, is not the step's.
            if (hasCopy == Presence::Present && !files.DeletePath(copy, ListingScope::FilesOnly)) left.push_back(copy);
            continue;
        }
        // The copy has the final name when its own name is gone, the file that had the final name
        // (if any) is aside, and the file there has the copy's length; anything else there is not
        // the step's, and stays.
        if (hasCopy == Presence::Absent && hasFile == Presence::Present &&
            (kept.empty() || hasKept == Presence::Present) && LengthOf(files, file) == it->length) {
            if (!files.RenamePath(file, copy)) {
                left.push_back(file);
                if (hasKept == Presence::Present) left.push_back(kept);  // where the file that had the name is
                continue;
            }
            hasCopy = Presence::Present;
            hasFile = Presence::Absent;
        }
        if (hasKept == Presence::Present && hasFile == Presence::Absent && !files.RenamePath(kept, file))
            left.push_back(kept);
        if (hasCopy == Presence::Present && !files.DeletePath(copy, ListingScope::FilesOnly)) left.push_back(copy);
    }
    for (auto it = record_.removals.rbegin(); it != record_.removals.rend(); ++it) {
        const std::wstring file = InData(it->file), aside = InData(it->aside);
        const Presence hasAside = look(aside), hasFile = look(file);
        if (hasAside == Presence::Unknown || hasFile == Presence::Unknown) {
            left.push_back(aside);
        } else if (hasAside == Presence::Present) {
            if (hasFile == Presence::Present || !files.RenamePath(aside, file)) left.push_back(aside);
        }
    }
    if (record_.kind == RunKind::Adding) {
        // The folders this step made go, last first. One that still holds something of the step's
        // is named; one that holds only what someone else put there (the step's own files gone)
        // is kept for those, and said so.
        for (auto it = record_.folders.rbegin(); it != record_.folders.rend(); ++it) {
            const std::wstring folder = InData(*it);
            const bool holdsLeftOver = std::any_of(left.begin(), left.end(), [&](const std::wstring& path) {
                return path.rfind(folder + L"\\", 0) == 0;
            });
            if (holdsLeftOver) continue;
            if (Status removed = files.DeletePath(folder, ListingScope::FilesAndFolders); !removed) {
                if (files.HoldsAnyEntry(folder) == Presence::Present)
                    ReportFailure(text::kErrorFolderNotRemoved, folder, {}, text::kErrorFolderNotRemoved.text3);
                else left.push_back(folder);
            }
        }
    }
    if (left.empty() && !files.DeletePath(InData(kRunRecordName), ListingScope::FilesOnly))
        left.push_back(InData(kRunRecordName));
    recordLeft_ = !left.empty();
    // A data folder made for this step (a damaged install had none) goes with it.
    if (left.empty() && madeDataFolder_ &&
        !files.DeletePath(State().MystFolder + L"\\data", ListingScope::FilesAndFolders))
        left.push_back(State().MystFolder + L"\\data");
    return left;
}

std::vector<std::wstring> LanguageInstaller::Finish() {
    FileSystem& files = Files();
    std::vector<std::wstring> left;
    const auto remove = [&](const std::wstring& name) {
        if (Status deleted = files.DeletePath(InData(name), ListingScope::FilesOnly); !deleted) {
            if (left.empty()) finishFailure_ = deleted.detail();
            left.push_back(InData(name));
        }
    };
    for (const RecordedAdd& add : record_.adds)
        if (!add.kept.empty()) remove(add.kept);
    for (const RecordedRemoval& removal : record_.removals) remove(removal.aside);
    recordLeft_ = !left.empty();
    if (recordLeft_) return left;
    if (record_.kind == RunKind::Removing) {
        for (const std::wstring& name : record_.folders) {
            const std::wstring folder = InData(name);
            if (Status removed = files.DeletePath(folder, ListingScope::FilesAndFolders); !removed) {
                // Only what the player put there keeps a folder for good (files, hidden ones, folders);
                // an empty one, or one that could not be looked into, is tried again.
                if (files.HoldsAnyEntry(folder) != Presence::Present) {
                    if (left.empty()) finishFailure_ = removed.detail();
                    left.push_back(folder);
                    continue;
                }
                // s2: the language's files went, other files keep the folder; s3: there were none.
                const bool hadFiles = std::any_of(record_.removals.begin(), record_.removals.end(),
                                                  [&](const auto& r) { return r.file.rfind(name + L"\\", 0) == 0; });
                ReportFailure(text::kErrorFolderNotRemoved, folder, removed.detail(),
                              hadFiles ? text::kErrorFolderNotRemoved.text2 : text::kErrorFolderNotRemoved.text3);
            }
        }
    }
    if (left.empty()) remove(kRunRecordName);
    recordLeft_ = !left.empty();
    return left;
}

// A record that a new version of it (`update`) stands beside: the replacing was cut off, and the
// record still holds. A new version alone is the record when it is whole (a file system whose
// replace is no single step removed the old one first); else it was cut off in its first writing,
// before any change.
bool LanguageInstaller::SettleRecordUpdate(Presence hasRecord) {
    FileSystem& files = Files();
    const std::wstring path = InData(kRunRecordName);
    const std::wstring update = InData(kRunRecordUpdateName);
    if (hasRecord == Presence::Absent) {
        const Result<std::string> bytes = ReadRecordBytes(files, update);
        if (!bytes) {
            ReportFailure(text::kErrorRunRecord, update, bytes.detail());
            return false;
        }
        if (ReadRunRecord(*bytes).state == RecordState::Whole) {
            // With administrator rights it is given the record's name only when it is trusted as
            // the record itself would be.
            if (!TrustsRunRecord(State().MystFolder + L"\\data", update)) {
                ReportFailure(text::kErrorRecordNotTrusted, update, {});
                return false;
            }
            if (Status named = files.RenamePath(update, path); !named) {
                ReportFailure(text::kErrorRunRecord, update, named.detail());
                return false;
            }
            return true;
        }
    }
    if (Status deleted = files.DeletePath(update, ListingScope::FilesOnly); !deleted) {
        ReportFailure(text::kErrorDeleteFailed, update, deleted.detail());
        return false;
    }
    return true;
}

bool LanguageInstaller::FinishCutOffRun() {
    FileSystem& files = Files();
    const std::wstring path = InData(kRunRecordName);
    const Presence hasUpdate = LookUpOrReport(InData(kRunRecordUpdateName), ListingScope::FilesOnly);
    if (hasUpdate == Presence::Unknown) return false;
    Presence hasRecord = LookUpOrReport(path, ListingScope::FilesOnly);
    if (hasRecord == Presence::Unknown) return false;
    if (hasUpdate == Presence::Present) {
        if (!SettleRecordUpdate(hasRecord)) return false;
        if ((hasRecord = LookUpOrReport(path, ListingScope::FilesOnly)) == Presence::Unknown) return false;
    }
    if (hasRecord == Presence::Absent) return true;
    if (!TrustsRunRecord(State().MystFolder + L"\\data", path)) {
        ReportFailure(text::kErrorRecordNotTrusted, path, {});
        return false;
    }

    const Result<std::string> bytes = ReadRecordBytes(files, path);
    if (!bytes) {
        ReportFailure(text::kErrorRunRecord, path, bytes.detail());
        return false;
    }
    RecordReading reading = ReadRunRecord(*bytes);
    switch (reading.state) {
        case RecordState::Whole: break;
        case RecordState::OtherKind:
            // Its names could mean anything: it is left as it is, and so is everything else.
            ReportFailure(text::kErrorRecordOtherKind, path, {});
            return false;
        case RecordState::Damaged:
            record_ = std::move(reading.record);
            PutDamagedRunInOrder();
            record_ = RunRecord{};
            return false;
    }
    record_ = std::move(reading.record);
    if (!RefuseLinksAmongRecordNames()) {
        record_ = RunRecord{};
        return false;
    }
    const std::vector<std::wstring> left = record_.stage == RunStage::Finish ? Finish() : Undo();
    record_ = RunRecord{};
    if (left.empty()) return true;
    ShowMessage(text::kErrorCutOffRun, GetText(text::kErrorCutOffRun.text) + L"\r\n\r\n" + JoinLines(left),
                MessageIcon::Error);
    return false;
}

bool LanguageInstaller::RefuseLinksAmongRecordNames() {
    // With the player's rights a link leads only where the player may change things anyway.
    if (!CurrentServices().rights->RunsAsAdministrator()) return true;
    std::vector<std::wstring> paths;
    for (const std::wstring& folder : record_.folders) paths.push_back(InData(folder));
    for (const RecordedAdd& add : record_.adds)
        for (const std::wstring* name : {&add.file, &add.copy, &add.kept})
            if (!name->empty()) paths.push_back(InData(*name));
    for (const RecordedRemoval& removal : record_.removals)
        for (const std::wstring* name : {&removal.file, &removal.aside}) paths.push_back(InData(*name));
    return RefuseReparsePoints(paths) == LinkCheck::Clear;
}

void LanguageInstaller::PutDamagedRunInOrder() {
    FileSystem& files = Files();
    std::vector<std::wstring> givenBack, left;
    const auto look = [&](const std::wstring& name) { return files.LookUp(InData(name), ListingScope::FilesOnly); };
    // Only a move that gives a game file its name back, where nothing has the name, is proven
    // harmless by the folders alone; whatever else the record names stays as it is, and is named.
    const auto giveBack = [&](const std::wstring& file, const std::wstring& aside) {
        const Presence hasAside = look(aside);
        if (hasAside == Presence::Absent) return;
        if (hasAside == Presence::Present && look(file) == Presence::Absent &&
            files.LookAtLink(InData(aside)) == LinkState::NotALink && files.RenamePath(InData(aside), InData(file))) {
            givenBack.push_back(InData(file));
            return;
        }
        left.push_back(InData(aside));
    };
    for (const RecordedRemoval& removal : record_.removals) giveBack(removal.file, removal.aside);
    for (const RecordedAdd& add : record_.adds) {
        if (!add.kept.empty()) giveBack(add.file, add.kept);
        if (look(add.copy) != Presence::Absent) left.push_back(InData(add.copy));
    }
    for (const std::wstring& folder : record_.folders)
        if (record_.kind == RunKind::Adding &&
            files.LookUp(InData(folder), ListingScope::FilesAndFolders) != Presence::Absent)
            left.push_back(InData(folder));

    const std::wstring path = InData(kRunRecordName);
    std::wstring text = GetText(text::kErrorRecordDamaged.text) + L" " + QuotedPaths(path);
    if (Status deleted = files.DeletePath(path, ListingScope::FilesOnly); !deleted) {
        text += L"\r\n" + deleted.detail();
        left.push_back(path);
    }
    if (!givenBack.empty())
        text += L"\r\n\r\n" + GetText(text::kErrorRecordDamaged.text2) + L"\r\n" + QuotedPaths(JoinLines(givenBack));
    if (!left.empty())
        text += L"\r\n\r\n" + GetText(text::kErrorRecordDamaged.text3) + L"\r\n" + QuotedPaths(JoinLines(left));
    ShowMessage(text::kErrorRecordDamaged, text, MessageIcon::Warning);
}

}  // namespace pellarine
