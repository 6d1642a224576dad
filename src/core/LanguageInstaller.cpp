#include "core/LanguageInstaller.h"

#include <algorithm>
#include <optional>
#include <limits>
#include <memory>

#include "core/FolderLinks.h"
#include "core/LanguageFile.h"
#include "core/Messages.h"
#include "core/ProgressBar.h"
#include "core/Services.h"
#include "core/Startup.h"
#include "core/TextKeys.h"
#include "core/UserRights.h"

namespace pellarine {
namespace {

FileSystem& Files() { return *CurrentServices().files; }

void ProcessPendingEvents() { CurrentServices().events->ProcessPendingEvents(); }

// The paths of a box, one a line, each in the straight double quotation marks that set a path
// apart from the words around it in every language (as the copy line quotes its path).
std::wstring QuotedPaths(std::wstring_view paths) {
    std::wstring quoted = L"\"";
    for (std::size_t at = 0;;) {
        const std::size_t end = paths.find(L"\r\n", at);
        quoted += paths.substr(at, end == std::wstring_view::npos ? std::wstring_view::npos : end - at);
        if (end == std::wstring_view::npos) return quoted + L"\"";
        quoted += L"\"\r\n\"";
        at = end + 2;
    }
}

// An error message: its first text, the paths in quotes, the platform's reason when there is one,
// then the ending (its second text unless the caller picks another).
void ReportFailure(const text::Message& message, const std::wstring& path, const std::wstring& detail,
                   std::wstring_view ending = {}) {
    std::wstring text = GetText(message.text) + L" " + QuotedPaths(path);
    if (!detail.empty()) text += L"\r\n" + detail;
    text += L"\r\n\r\n" + GetText(ending.empty() ? message.text2 : ending);
    ShowMessage(message, text, MessageIcon::Error);
}

std::wstring LongName(std::size_t index) { return State().LanguageCodes[index].LongName(); }

// The language indices of a list; characters that name no language are passed over.
std::vector<std::size_t> IndicesOf(std::wstring_view list) {
    std::vector<std::size_t> indices;
    for (wchar_t digit : list)
        if (digit >= L'0' && digit < L'0' + static_cast<int>(kLanguageCount)) indices.push_back(digit - L'0');
    return indices;
}

// Writes `bytes` as the whole file at `path` and closes it, which flushes it to the disk.
Status WriteWholeFile(FileSystem& files, const std::wstring& path, std::string_view bytes) {
    Result<std::unique_ptr<WritableFile>> out = files.CreateForWriting(path);
    if (!out) return out.status();
    const Status written = (*out)->Write(bytes.data(), bytes.size());
    const Status closed = (*out)->Close();
    return written ? closed : written;
}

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

std::wstring JoinLines(const std::vector<std::wstring>& lines) {
    std::wstring joined;
    for (const std::wstring& line : lines) joined += (joined.empty() ? L"" : L"\r\n") + line;
    return joined;
}


}  // namespace

std::wstring DvdSearchStatusText(int disc) {
    return GetText(text::kConfigStatusSearchFor) + L" Myst 4 (DVD " + std::to_wstring(disc) + L") ...";
}

// The quotation marks set the path apart from the text before it, whatever its wording.
std::wstring CopyStatusText(const std::wstring& source) {
    return GetText(text::kConfigStatusCopyFile) + L" \"" + source + L"\" ...";
}

std::wstring InsertDvdText(int disc) {
    return GetText(text::kInfoChangeDvd.text) + L" Myst 4 - Revelation (DVD " + std::to_wstring(disc) + L") " +
           GetText(text::kInfoChangeDvd.text2);
}

std::wstring LowDiskSpaceText(std::int64_t shortfallMegabytes) {
    return TextAroundNumber(GetText(text::kInfoLowDiskSpace.text), shortfallMegabytes,
                            GetText(text::kInfoLowDiskSpace.text2));
}

std::wstring LanguageInstaller::InData(const std::wstring& name) const {
    return State().MystFolder + L"\\data\\" + name;
}

Presence LanguageInstaller::LookUpOrReport(const std::wstring& path, ListingScope scope) {
    const Presence presence = Files().LookUp(path, scope);
    if (presence == Presence::Unknown) ReportFailure(text::kErrorLookUp, path, {});
    return presence;
}

std::wstring LanguageInstaller::FreeName(const std::wstring& name, const wchar_t* ending) {
    for (wchar_t number = L'1'; number <= L'9'; ++number) {
        const std::wstring candidate = name + ending + (number == L'1' ? std::wstring() : std::wstring(1, number));
        const Presence presence = LookUpOrReport(InData(candidate), ListingScope::FilesAndFolders);
        if (presence == Presence::Unknown) return {};
        if (presence == Presence::Absent) return candidate;
    }
    ReportFailure(text::kErrorLookUp, InData(name + ending), {});
    return {};
}

bool LanguageInstaller::WriteFirstRecord() {
    FileSystem& files = Files();
    const std::wstring path = InData(kRunRecordName);
    const std::string bytes = FormatRunRecord(record_);
    // Close flushes: the record is on the disk before the step's first change.
    const Status why = WriteWholeFile(files, path, bytes);
    if (why.ok()) return true;
    // Nothing has been changed yet; a record cut off in its first writing is known as such anyway.
    files.DeletePath(path, ListingScope::FilesOnly);
    ReportFailure(text::kErrorRunRecord, path, why.detail());
    return false;
}

Status LanguageInstaller::WriteRecordStage(RunStage stage) {
    FileSystem& files = Files();
    RunRecord next = record_;
    next.stage = stage;
    const std::wstring update = InData(kRunRecordUpdateName);
    const std::string bytes = FormatRunRecord(next);
    Status why = WriteWholeFile(files, update, bytes);
    // The record names one stage or the other at every moment.
    if (why.ok()) why = files.RenameReplacing(update, InData(kRunRecordName));
    if (!why.ok()) {
        files.DeletePath(update, ListingScope::FilesOnly);
        return why;
    }
    record_ = next;
    return Status::Ok();
}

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
        // The copy has the final name: where a file had it, that file is aside; where none had it,
        // whatever has it now is the copy.
        if (hasCopy == Presence::Absent && hasFile == Presence::Present && (kept.empty() || hasKept == Presence::Present)) {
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
        // The folders this step made go, last first; one that still holds something is named.
        for (auto it = record_.folders.rbegin(); it != record_.folders.rend(); ++it) {
            const std::wstring folder = InData(*it);
            const bool holdsLeftOver = std::any_of(left.begin(), left.end(), [&](const std::wstring& path) {
                return path.rfind(folder + L"\\", 0) == 0;
            });
            if (!holdsLeftOver && !files.DeletePath(folder, ListingScope::FilesAndFolders)) left.push_back(folder);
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
                // Only files of the player's keep a folder for good; an empty one is tried again.
                if (files.LookUp(folder + L"\\*", ListingScope::FilesOnly) != Presence::Present) {
                    if (left.empty()) finishFailure_ = removed.detail();
                    left.push_back(folder);
                    continue;
                }
                // s2: the language's files went, other files keep the folder; s3: there were none.
                const bool hadFiles = std::any_of(record_.removals.begin(), record_.removals.end(), [&](const auto& r) {
                    return r.file.rfind(name + L"\\", 0) == 0;
                });
                ReportFailure(text::kErrorFolderNotRemoved, folder, removed.detail(),
                              hadFiles ? text::kErrorFolderNotRemoved.text2 : text::kErrorFolderNotRemoved.text3);
            }
        }
    }
    if (left.empty()) remove(kRunRecordName);
    recordLeft_ = !left.empty();
    return left;
}

bool LanguageInstaller::FinishCutOffRun() {
    FileSystem& files = Files();
    const std::wstring path = InData(kRunRecordName);
    const std::wstring update = InData(kRunRecordUpdateName);
    // A new version cut off before it replaced the record: the record still holds.
    const Presence hasUpdate = LookUpOrReport(update, ListingScope::FilesOnly);
    if (hasUpdate == Presence::Unknown) return false;
    if (hasUpdate == Presence::Present) {
        if (Status deleted = files.DeletePath(update, ListingScope::FilesOnly); !deleted) {
            ReportFailure(text::kErrorDeleteFailed, update, deleted.detail());
            return false;
        }
    }
    const Presence hasRecord = LookUpOrReport(path, ListingScope::FilesOnly);
    if (hasRecord != Presence::Present) return hasRecord == Presence::Absent;
    if (!TrustsRunRecord(State().MystFolder + L"\\data", path)) {
        ReportFailure(text::kErrorRecordNotTrusted, path, {});
        return false;
    }

    const Result<std::string> bytes = ReadRecordBytes(files, path);
    if (!bytes) {
        ReportFailure(text::kErrorRunRecord, path, bytes.detail());
        return false;
    }
    std::optional<RunRecord> record = ParseRunRecord(*bytes);
    if (!record) {
        // Cut off while it was first written, before any change: there is nothing to put in order.
        if (Status deleted = files.DeletePath(path, ListingScope::FilesOnly); !deleted) {
            ReportFailure(text::kErrorDeleteFailed, path, deleted.detail());
            return false;
        }
        return true;
    }
    record_ = std::move(*record);
    const std::vector<std::wstring> left = record_.stage == RunStage::Undo ? Undo() : Finish();
    record_ = RunRecord{};
    if (left.empty()) return true;
    ShowMessage(text::kErrorCutOffRun, GetText(text::kErrorCutOffRun.text) + L"\r\n\r\n" + JoinLines(left),
                MessageIcon::Error);
    return false;
}

void LanguageInstaller::RemoveLanguages(std::wstring_view removeList) {
    if (removeList.empty()) return;
    view_.SetStatus(GetText(text::kConfigStatusUninstall));
    ProcessPendingEvents();
    record_ = RunRecord{RunKind::Removing, RunStage::Undo, {}, {}, {}};
    for (std::size_t index : IndicesOf(removeList)) {
        std::wstring folder;
        for (const std::wstring& name : {L"x" + LongName(index), LongName(index)}) {
            const Presence presence = LookUpOrReport(InData(name), ListingScope::FilesAndFolders);
            if (presence == Presence::Unknown) return;
            if (presence == Presence::Present) {
                folder = name;
                break;
            }
        }
        if (folder.empty() || std::find(record_.folders.begin(), record_.folders.end(), folder) != record_.folders.end())
            continue;
        for (const wchar_t* name : kLanguageFiles) {
            const std::wstring file = folder + L"\\" + name;
            const Presence presence = LookUpOrReport(InData(file), ListingScope::FilesOnly);
            if (presence == Presence::Unknown) return;
            if (presence == Presence::Absent) continue;
            const std::wstring aside = FreeName(file, kRemovingSuffix);
            if (aside.empty()) return;
            record_.removals.push_back({file, aside});
        }
        record_.folders.push_back(folder);
    }
    if (record_.folders.empty() || !WriteFirstRecord()) return;

    // Both files of a language are moved aside before either is deleted: a file in use refuses the
    // move, the language's file moved before it gets its name back, and the language keeps its
    // place on no list of this step. The other languages go on.
    FileSystem& files = Files();
    std::vector<std::wstring> kept;  // folders of languages that stay whole
    for (const std::wstring& folder : record_.folders) {
        std::vector<const RecordedRemoval*> moved;
        for (const RecordedRemoval& removal : record_.removals) {
            if (removal.file.rfind(folder + L"\\", 0) != 0) continue;
            if (Status refused = files.RenamePath(InData(removal.file), InData(removal.aside)); !refused) {
                ReportFailure(text::kErrorDeleteFailed, InData(removal.file), refused.detail());
                for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
                    if (Status back = files.RenamePath(InData((*it)->aside), InData((*it)->file)); !back) {
                        // The step is taken back as a whole; what stays aside is named.
                        ReportFailure(text::kErrorRestoreFile, JoinLines(Undo()), back.detail());
                        return;
                    }
                }
                kept.push_back(folder);
                break;
            }
            moved.push_back(&removal);
        }
    }
    // The languages that stay are no longer the step's: its next stage does not name them.
    std::erase_if(record_.removals, [&](const RecordedRemoval& removal) {
        return std::any_of(kept.begin(), kept.end(), [&](const std::wstring& f) { return removal.file.rfind(f + L"\\", 0) == 0; });
    });
    std::erase_if(record_.folders, [&](const std::wstring& folder) {
        return std::find(kept.begin(), kept.end(), folder) != kept.end();
    });
    if (record_.folders.empty()) {
        if (const std::vector<std::wstring> left = Undo(); !left.empty())
            ReportFailure(text::kErrorRestoreFile, JoinLines(left), {});
        return;
    }
    PassPointOfNoReturn(&LanguageInstaller::ReportRemoveFailure);
}

void LanguageInstaller::PassPointOfNoReturn(StepFailureReport reportFailure) {
    if (Status staged = WriteRecordStage(RunStage::Finish); !staged) {
        (this->*reportFailure)(text::kErrorRunRecord, InData(kRunRecordName), staged.detail());
        return;
    }
    if (const std::vector<std::wstring> left = Finish(); !left.empty())
        ReportFailure(text::kErrorDeleteFailed, JoinLines(left), finishFailure_);
}

void LanguageInstaller::ReportRemoveFailure(const text::Message& message, const std::wstring& path,
                                            const std::wstring& detail) {
    ReportFailure(message, path, detail);
    if (const std::vector<std::wstring> left = Undo(); !left.empty())
        ReportFailure(text::kErrorRestoreFile, JoinLines(left), {});
}

void LanguageInstaller::InstallLanguages(std::wstring_view installList) {
    // A step whose record is left (its box said so) is the next run's to put in order first.
    if (installList.empty() || recordLeft_) return;
    std::vector<std::size_t> languages;  // each once, in the list's order
    for (std::size_t index : IndicesOf(installList))
        if (std::find(languages.begin(), languages.end(), index) == languages.end()) languages.push_back(index);

    view_.SetStatus(DvdSearchStatusText(1));
    ProcessPendingEvents();
    const wchar_t disc1 = SearchDvd(Disc::One);
    if (disc1 == 0) return;  // nothing copied yet

    // The plan, all of it known before the first change.
    FileSystem& files = Files();
    const std::wstring data = State().MystFolder + L"\\data";
    const Presence hasData = LookUpOrReport(data, ListingScope::FilesAndFolders);
    if (hasData == Presence::Unknown) return;
    if (hasData == Presence::Absent) {
        // The game's own folder (a damaged install); the record needs it, and it stays.
        if (Status made = files.CreateFolder(data); !made) {
            ReportFailure(text::kErrorCopyFailed, data, made.detail());
            return;
        }
        madeDataFolder_ = true;
    }
    record_ = RunRecord{RunKind::Adding, RunStage::Undo, {}, {}, {}};
    std::vector<std::wstring> folders;  // per language, in `languages` order
    for (std::size_t index : languages) {
        const std::wstring disabled = L"x" + LongName(index), enabled = LongName(index);
        const Presence hasDisabled = LookUpOrReport(InData(disabled), ListingScope::FilesAndFolders);
        if (hasDisabled == Presence::Unknown) return;
        const Presence hasEnabled = LookUpOrReport(InData(enabled), ListingScope::FilesAndFolders);
        if (hasEnabled == Presence::Unknown) return;
        if (hasDisabled == Presence::Present && hasEnabled == Presence::Present) {
            // Added beside the other, the language could never be started.
            ReportFailure(text::kErrorTwoFolders, JoinLines({InData(enabled), InData(disabled)}), {});
            return;
        }
        const std::wstring folder = hasEnabled == Presence::Present ? enabled : disabled;
        const bool folderThere = hasEnabled == Presence::Present || hasDisabled == Presence::Present;
        if (!folderThere) record_.folders.push_back(folder);
        folders.push_back(folder);
        // A file that has a final name waits aside, and gets its name first (below).
        std::vector<RecordedAdd> adds;
        for (const wchar_t* name : {L"sound.m4b", L"data.m4b"}) {
            const std::wstring file = folder + L"\\" + name;
            Presence has = Presence::Absent;
            if (folderThere && (has = LookUpOrReport(InData(file), ListingScope::FilesOnly)) == Presence::Unknown)
                return;
            RecordedAdd add{file, FreeName(file, kCopyingSuffix), {}};
            if (add.copy.empty()) return;
            if (has == Presence::Present && (add.kept = FreeName(file, kKeptSuffix)).empty()) return;
            adds.push_back(std::move(add));
        }
        std::stable_partition(adds.begin(), adds.end(), [](const RecordedAdd& add) { return !add.kept.empty(); });
        record_.adds.insert(record_.adds.end(), adds.begin(), adds.end());
    }
    if (!WriteFirstRecord()) return;

    for (const std::wstring& folder : record_.folders) {
        if (Status made = files.CreateFolder(InData(folder)); !made) {
            ReportAddFailure(text::kErrorCopyFailed, InData(folder), made.detail());
            return;
        }
    }
    const auto copyAll = [&](wchar_t drive, const wchar_t* name) {
        for (std::size_t i = 0; i < languages.size(); ++i) {
            const std::wstring source =
                std::wstring(1, drive) + L":\\common\\data\\" + LongName(languages[i]) + L"\\" + name;
            const std::wstring file = folders[i] + L"\\" + name;
            const auto add = std::find_if(record_.adds.begin(), record_.adds.end(),
                                          [&](const RecordedAdd& a) { return a.file == file; });
            if (Status copied = CopyToFile(source, InData(add->copy)); !copied) {
                ReportAddFailure(text::kErrorCopyFailed, source, copied.detail());
                return false;
            }
        }
        return true;
    };
    if (!copyAll(disc1, L"sound.m4b")) return;

    view_.SetStatus(DvdSearchStatusText(2));
    ProcessPendingEvents();
    const wchar_t disc2 = SearchDvd(Disc::Two);
    if (disc2 == 0) {
        view_.SetStatus(GetText(text::kConfigStatusUninstall));
        ProcessPendingEvents();
        if (const std::vector<std::wstring> left = Undo(); !left.empty()) {
            ShowMessage(text::kErrorTakeBack, GetText(text::kErrorTakeBack.text) + L"\r\n\r\n" + JoinLines(left),
                        MessageIcon::Error);
        }
        return;
    }
    if (!copyAll(disc2, L"data.m4b")) return;

    // Both discs are done: the final names, a file that had one moved aside first.
    view_.SetStatus(GetText(text::kConfigStatusFinish));
    ProcessPendingEvents();
    for (const RecordedAdd& add : record_.adds) {
        Status named = add.kept.empty() ? Status::Ok() : files.RenamePath(InData(add.file), InData(add.kept));
        if (named) named = files.RenamePath(InData(add.copy), InData(add.file));
        if (!named) {
            ReportAddFailure(text::kErrorCopyFailed, InData(add.file), GetText(text::kErrorCopyName) + L"\r\n" + named.detail());
            return;
        }
    }
    // The point of no return: from here a cut-off run is finished, not taken back.
    PassPointOfNoReturn(&LanguageInstaller::ReportAddFailure);
}

wchar_t LanguageInstaller::SearchDvd(Disc disc) {
    const std::wstring probe =
        disc == Disc::One ? L":\\common\\data\\english\\sound.m4b" : L":\\common\\data\\english\\data.m4b";
    for (;;) {
        for (wchar_t letter = L'd'; letter <= L'z'; ++letter)
            if (Files().PathExists(std::wstring(1, letter) + probe, ListingScope::FilesOnly)) return letter;
        const std::wstring text = InsertDvdText(disc == Disc::One ? 1 : 2);
        if (ShowMessage(text::kInfoChangeDvd, text, MessageIcon::Information, MessageButtons::OkCancel) ==
            MessageAnswer::Cancel)
            return 0;
    }
}

void LanguageInstaller::ReportAddFailure(const text::Message& message, const std::wstring& path,
                                         const std::wstring& detail) {
    const std::vector<std::wstring> left = Undo();
    // s2 says that nothing of this run is left; s3 lists what is.
    std::wstring text = GetText(message.text) + L" " + QuotedPaths(path);
    if (!detail.empty()) text += L"\r\n" + detail;
    text += L"\r\n\r\n" + (left.empty() ? GetText(message.text2) : GetText(message.text3) + L"\r\n" + JoinLines(left));
    ShowMessage(message, text, MessageIcon::Error);
}

Status LanguageInstaller::CopyFileWithProgress(const std::wstring& source, const std::wstring& targetFolder,
                                               const std::wstring& fileName) {
    FileSystem& files = Files();
    const std::wstring target = targetFolder + L"\\" + fileName;
    const std::wstring copy = target + kCopyingSuffix;
    // A missing folder is made, and a missing parent of it as well.
    const std::size_t cut = targetFolder.rfind(L'\\');
    for (const std::wstring& folder :
         {cut != std::wstring::npos && cut > 2 ? targetFolder.substr(0, cut) : std::wstring(), targetFolder}) {
        if (folder.empty() || files.PathExists(folder, ListingScope::FilesAndFolders)) continue;
        if (Status made = files.CreateFolder(folder); !made) return made;
    }
    if (Status deleted = files.DeletePath(copy, ListingScope::FilesOnly); !deleted) return deleted;
    Status copied = CopyToFile(source, copy);
    if (copied) copied = files.RenameReplacing(copy, target);
    if (!copied) files.DeletePath(copy, ListingScope::FilesOnly);
    return copied;
}

Status LanguageInstaller::CopyToFile(const std::wstring& source, const std::wstring& target) {
    FileSystem& files = Files();
    Result<std::unique_ptr<ReadableFile>> opened = files.OpenForReading(source);
    if (!opened) return opened.status();
    std::unique_ptr<ReadableFile> in = opened.Take();
    Result<std::unique_ptr<WritableFile>> created = files.CreateForWriting(target);
    if (!created) return created.status();
    std::unique_ptr<WritableFile> out = created.Take();
    view_.SetStatus(CopyStatusText(source));

    // The first chunk is what is left over after whole chunks; every later one is a whole chunk.
    const std::int64_t size = in->Size();
    Status failure = Status::Ok();
    if (size < 0) failure = Status::Failed(GetText(text::kErrorCopyRead));
    std::vector<char> buffer(static_cast<std::size_t>(std::clamp<std::int64_t>(size, 0, kCopyChunkBytes)));
    std::size_t chunk = size < 0 ? 0 : static_cast<std::size_t>(size % static_cast<std::int64_t>(kCopyChunkBytes));
    std::int64_t copied = 0;
    while (failure.ok() && copied < size) {
        const std::size_t got = chunk == 0 ? 0 : in->Read(buffer.data(), chunk);
        if (got != chunk) {  // a damaged disc, or a file that shrank under us
            failure = Status::Failed(GetText(text::kErrorCopyRead));
            break;
        }
        if (got > 0) {
            if (Status written = out->Write(buffer.data(), got); !written) {
                failure = written;
                break;
            }
        }
        copied += static_cast<std::int64_t>(got);
        chunk = kCopyChunkBytes;
        ProgressDraw(static_cast<float>(static_cast<double>(copied) / static_cast<double>(size)));
        ProcessPendingEvents();
    }
    in.reset();
    if (Status closed = out->Close(); failure.ok() && !closed) failure = closed;
    out.reset();
    if (failure.ok()) {
        const Result<std::unique_ptr<ReadableFile>> check = files.OpenForReading(target);
        if (!check || (*check)->Size() != size) failure = Status::Failed(GetText(text::kErrorCopyLength));
    }
    // A partial copy goes at once; should that fail, the run's take-back tries again.
    if (!failure.ok()) files.DeletePath(target, ListingScope::FilesOnly);
    return failure;
}

LanguagePlan PlanLanguageChanges(const LanguageFlags& ticked, const LanguageFlags& installed) {
    LanguagePlan plan;
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        if (ticked[i] && !installed[i])
            plan.installList.push_back(static_cast<wchar_t>(L'0' + i));
        else if (!ticked[i] && installed[i])
            plan.removeList.push_back(static_cast<wchar_t>(L'0' + i));
    }
    plan.spaceNeeded = (static_cast<int>(plan.installList.size()) - static_cast<int>(plan.removeList.size())) *
                       kMegabytesPerLanguage;
    return plan;
}

bool IsMystRunning() {
    ProcessList& processList = *CurrentServices().processList;
    const std::optional<std::vector<RunningProcess>> processes = processList.Snapshot();
    if (!processes) return false;
    const std::wstring executable = State().MystFolder + L"\\bin\\myst4.exe";
    // The executable field alone matches only where the list reports full paths; NT-family systems
    // report bare names there, so the path the process gives for itself is compared as well. The
    // platform decides whether two spellings name one file (letter case, short names, separators).
    return std::any_of(processes->begin(), processes->end(), [&](const RunningProcess& p) {
        return processList.SameFile(p.exeFile, executable) ||
               (!p.imagePath.empty() && processList.SameFile(p.imagePath, executable));
    });
}

std::int32_t GetFreeMegabytes(const std::wstring& driveLetter) {
    if (driveLetter.empty()) return 0;
    const std::optional<std::uint64_t> bytes = CurrentServices().diskSpace->TotalFreeBytes(driveLetter + L":\\");
    if (!bytes) return 0;
    const double megabytes = RoundHalfEven(static_cast<double>(*bytes) / 1048576.0);
    return megabytes > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                 : static_cast<std::int32_t>(megabytes);
}

// DetectInstalledLanguages, but false after a box when a file could not be looked at.
bool LookUpInstalledLanguages() {
    LanguageFlags installed{};
    for (std::size_t index = 0; index < kLanguageCount; ++index) {
        for (const wchar_t* prefix : {L"", L"x"}) {
            bool whole = true;
            for (const wchar_t* name : kLanguageFiles) {
                const std::wstring path = State().MystFolder + L"\\data\\" + prefix + LongName(index) + L"\\" + name;
                const Presence presence = Files().LookUp(path, ListingScope::FilesOnly);
                if (presence == Presence::Unknown) {
                    ReportFailure(text::kErrorLookUp, path, {});
                    return false;
                }
                whole = whole && presence == Presence::Present;
            }
            installed[index] = installed[index] || whole;
        }
    }
    State().InstalledLanguages = installed;
    return true;
}

PlanningOutcome ApplyLanguageSelection(InstallerWindowView& view) {
    view.SetStatus(GetText(text::kConfigStatusCalcTasks));
    ProcessPendingEvents();
    if (IsMystRunning()) {
        ShowMessage(text::kErrorMystRunning, GetText(text::kErrorMystRunning.text), MessageIcon::Error);
        return PlanningOutcome::RefusedGameRunning;
    }
    // With administrator rights nothing is changed through a link (with the player's, a link leads
    // only where the player may change things anyway).
    switch (CurrentServices().rights->RunsAsAdministrator() ? RefuseReparsePoints(MystLanguageEntries()) : LinkCheck::Clear) {
        case LinkCheck::Clear: break;
        case LinkCheck::LinkRefused: return PlanningOutcome::RefusedReparsePoint;
        case LinkCheck::NotLookedAt:  // as any look that fails: nothing changed, detected afresh
            DetectInstalledLanguages();
            return PlanningOutcome::Finished;
    }

    // A run cut off earlier is put in order first; what is installed is then seen afresh, and a
    // file that cannot be looked at stops the run rather than pass for one that is not there.
    LanguageInstaller installer(view);
    if (!installer.FinishCutOffRun() || !LookUpInstalledLanguages()) {
        DetectInstalledLanguages();
        return PlanningOutcome::Finished;
    }

    LanguageFlags ticked{};
    for (std::size_t i = 0; i < kLanguageCount; ++i) ticked[i] = view.IsLanguageTicked(i);
    const LanguagePlan plan = PlanLanguageChanges(ticked, State().InstalledLanguages.value_or(LanguageFlags{}));

    const std::int32_t freeMegabytes = GetFreeMegabytes(State().MystFolder.substr(0, 1));
    if (plan.spaceNeeded > freeMegabytes) {
        ShowMessage(text::kInfoLowDiskSpace, LowDiskSpaceText(plan.spaceNeeded - static_cast<std::int64_t>(freeMegabytes)),
                    MessageIcon::Warning);
        return PlanningOutcome::LowDiskSpace;
    }

    installer.RemoveLanguages(plan.removeList);
    installer.InstallLanguages(plan.installList);
    DetectInstalledLanguages();
    return PlanningOutcome::Finished;
}

}  // namespace pellarine
