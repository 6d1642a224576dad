// The installer's two steps, removing and adding, each planned whole and written to its run record
// before its first change.
#include "core/LanguageFile.h"

#include <algorithm>

#include "core/LanguageInstaller.h"
#include "core/LanguageInstallerSupport.h"
#include "core/Languages.h"
#include "core/Messages.h"
#include "core/SharedState.h"

namespace pellarine {

using namespace installer;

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
    // Every name of the kind is taken by a file the installer did not make: they are named.
    std::vector<std::wstring> taken;
    for (wchar_t number = L'1'; number <= L'9'; ++number)
        taken.push_back(InData(name + ending + (number == L'1' ? std::wstring() : std::wstring(1, number))));
    ReportFailure(text::kErrorNamesTaken, JoinLines(taken), {});
    return {};
}

bool LanguageInstaller::WriteFirstRecord() {
    FileSystem& files = Files();
    const std::wstring path = InData(kRunRecordName);
    const std::wstring update = InData(kRunRecordUpdateName);
    // Written whole under the new name, flushed by Close, then given the record's name: a record is
    // whole before the step's first change, and one cut off in this first writing never has the
    // record's name.
    Status why = WriteWholeFile(files, update, FormatRunRecord(record_));
    if (why.ok()) why = files.RenamePath(update, path);
    if (why.ok()) return true;
    // Ignored: a record left under the new name names a step that made no change; the next run
    // deletes it, or takes it back as nothing when it is whole.
    static_cast<void>(files.DeletePath(update, ListingScope::FilesOnly));
    ReportFailure(text::kErrorRunRecord, path, why.detail(), {}, RemovedBeforeNote());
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
        // Ignored: beside the record, the new version is deleted unread by the next run; the
        // record it was to replace still holds.
        static_cast<void>(files.DeletePath(update, ListingScope::FilesOnly));
        return why;
    }
    record_ = next;
    return Status::Ok();
}

bool LanguageInstaller::PlanRemoval(std::wstring_view removeList) {
    removal_ = RunRecord{RunKind::Removing, RunStage::Undo, {}, {}, {}};
    for (std::size_t index : IndicesOf(removeList)) {
        std::wstring folder;
        for (const std::wstring& name : {L"x" + LongName(index), LongName(index)}) {
            const Presence presence = LookUpOrReport(InData(name), ListingScope::FilesAndFolders);
            if (presence == Presence::Unknown) return false;
            if (presence == Presence::Present) {
                folder = name;
                break;
            }
        }
        if (folder.empty() ||
            std::find(removal_.folders.begin(), removal_.folders.end(), folder) != removal_.folders.end())
            continue;
        for (const wchar_t* name : kLanguageFiles) {
            const std::wstring file = folder + L"\\" + name;
            const Presence presence = LookUpOrReport(InData(file), ListingScope::FilesOnly);
            if (presence == Presence::Unknown) return false;
            if (presence == Presence::Absent) continue;
            const std::wstring aside = FreeName(file, kRemovingSuffix);
            if (aside.empty()) return false;
            removal_.removals.push_back({file, aside});
        }
        removal_.folders.push_back(folder);
    }
    return true;
}

void LanguageInstaller::RemoveLanguages(std::wstring_view removeList) {
    if (!removeList.empty() && PlanRemoval(removeList)) RemovePlanned();
}

void LanguageInstaller::RemovePlanned() {
    if (removal_.folders.empty()) return;
    view_.SetStatus(GetText(text::kConfigStatusUninstall));
    ProcessPendingEvents();
    record_ = removal_;
    if (!WriteFirstRecord()) return;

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
        return std::any_of(kept.begin(), kept.end(),
                           [&](const std::wstring& f) { return removal.file.rfind(f + L"\\", 0) == 0; });
    });
    std::erase_if(record_.folders, [&](const std::wstring& folder) {
        return std::find(kept.begin(), kept.end(), folder) != kept.end();
    });
    if (record_.folders.empty()) {
        if (const std::vector<std::wstring> left = Undo(); !left.empty())
            ReportFailure(text::kErrorRestoreFile, JoinLines(left), {});
        return;
    }
    const std::vector<std::wstring> removing = record_.folders;
    if (PassPointOfNoReturn(&LanguageInstaller::ReportRemoveFailure)) removedFolders_ = removing;
}

bool LanguageInstaller::PassPointOfNoReturn(StepFailureReport reportFailure) {
    if (Status staged = WriteRecordStage(RunStage::Finish); !staged) {
        (this->*reportFailure)(text::kErrorRunRecord, InData(kRunRecordName), staged.detail());
        return false;
    }
    if (const std::vector<std::wstring> left = Finish(); !left.empty())
        ReportFailure(text::kErrorDeleteFailed, JoinLines(left), finishFailure_);
    return true;
}

void LanguageInstaller::ReportRemoveFailure(const text::Message& message, const std::wstring& path,
                                            const std::wstring& detail) {
    ReportFailure(message, path, detail);
    if (const std::vector<std::wstring> left = Undo(); !left.empty())
        ReportFailure(text::kErrorRestoreFile, JoinLines(left), {});
}

bool LanguageInstaller::PlanAddition(std::wstring_view installList) {
    addition_ = RunRecord{RunKind::Adding, RunStage::Undo, {}, {}, {}};
    addLanguages_.clear();
    addFolders_.clear();
    for (std::size_t index : IndicesOf(installList))
        if (std::find(addLanguages_.begin(), addLanguages_.end(), index) == addLanguages_.end())
            addLanguages_.push_back(index);
    if (addLanguages_.empty()) return true;
    const Presence hasData = LookUpOrReport(State().MystFolder + L"\\data", ListingScope::FilesAndFolders);
    if (hasData == Presence::Unknown) return false;
    dataFolderMissing_ = hasData == Presence::Absent;
    for (std::size_t index : addLanguages_) {
        const std::wstring disabled = L"x" + LongName(index), enabled = LongName(index);
        const Presence hasDisabled = LookUpOrReport(InData(disabled), ListingScope::FilesAndFolders);
        if (hasDisabled == Presence::Unknown) return false;
        const Presence hasEnabled = LookUpOrReport(InData(enabled), ListingScope::FilesAndFolders);
        if (hasEnabled == Presence::Unknown) return false;
        if (hasDisabled == Presence::Present && hasEnabled == Presence::Present) {
            // Added beside the other, the language could never be started.
            ReportFailure(text::kErrorTwoFolders, JoinLines({InData(enabled), InData(disabled)}), {});
            return false;
        }
        const std::wstring folder = hasEnabled == Presence::Present ? enabled : disabled;
        const bool folderThere = hasEnabled == Presence::Present || hasDisabled == Presence::Present;
        if (!folderThere) addition_.folders.push_back(folder);
        addFolders_.push_back(folder);
        // A file that has a final name waits aside, and gets its name first (below).
        std::vector<RecordedAdd> adds;
        for (const wchar_t* name : {L"sound.m4b", L"data.m4b"}) {
            const std::wstring file = folder + L"\\" + name;
            Presence has = Presence::Absent;
            if (folderThere && (has = LookUpOrReport(InData(file), ListingScope::FilesOnly)) == Presence::Unknown)
                return false;
            RecordedAdd add{file, FreeName(file, kCopyingSuffix), {}};
            if (add.copy.empty()) return false;
            if (has == Presence::Present && (add.kept = FreeName(file, kKeptSuffix)).empty()) return false;
            adds.push_back(std::move(add));
        }
        std::stable_partition(adds.begin(), adds.end(), [](const RecordedAdd& add) { return !add.kept.empty(); });
        addition_.adds.insert(addition_.adds.end(), adds.begin(), adds.end());
    }
    return true;
}

void LanguageInstaller::InstallLanguages(std::wstring_view installList) {
    if (!installList.empty() && PlanAddition(installList)) InstallPlanned();
}

void LanguageInstaller::InstallPlanned() {
    // A step whose record is left (its box said so) is the next run's to put in order first.
    if (addLanguages_.empty() || recordLeft_) return;
    view_.SetStatus(DvdSearchStatusText(1));
    ProcessPendingEvents();
    const wchar_t disc1 = SearchDvd(Disc::One);
    if (disc1 == 0) return;  // nothing copied yet

    FileSystem& files = Files();
    record_ = addition_;
    if (dataFolderMissing_) {
        // The game's own folder (a damaged install); the record needs it.
        const std::wstring data = State().MystFolder + L"\\data";
        if (Status made = files.CreateFolder(data); !made) {
            ReportAddFailure(text::kErrorCopyFailed, data, made.detail());
            return;
        }
        madeDataFolder_ = true;
    }
    const std::vector<std::size_t>& languages = addLanguages_;
    const std::vector<std::wstring>& folders = addFolders_;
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
            if (Status copied = CopyToFile(source, InData(add->copy), &add->length); !copied) {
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
            ShowMessage(text::kErrorTakeBack,
                        GetText(text::kErrorTakeBack.text) + L"\r\n\r\n" + JoinLines(left) + RemovedBeforeNote(),
                        MessageIcon::Error);
        }
        return;
    }
    if (!copyAll(disc2, L"data.m4b")) return;

    // Both discs are done: the final names, a file that had one moved aside first. The record says
    // so first, with each copy's length, so that a file under a final name is the run's only where
    // the record can prove it.
    view_.SetStatus(GetText(text::kConfigStatusFinish));
    ProcessPendingEvents();
    if (Status staged = WriteRecordStage(RunStage::Naming); !staged) {
        ReportAddFailure(text::kErrorRunRecord, InData(kRunRecordName), staged.detail());
        return;
    }
    for (const RecordedAdd& add : record_.adds) {
        Status named = add.kept.empty() ? Status::Ok() : files.RenamePath(InData(add.file), InData(add.kept));
        if (named) named = files.RenamePath(InData(add.copy), InData(add.file));
        if (!named) {
            ReportAddFailure(text::kErrorCopyFailed, InData(add.file),
                             GetText(text::kErrorCopyName) + L"\r\n" + named.detail());
            return;
        }
    }
    // The point of no return: from here a cut-off run is finished, not taken back.
    PassPointOfNoReturn(&LanguageInstaller::ReportAddFailure);
}

void LanguageInstaller::ReportAddFailure(const text::Message& message, const std::wstring& path,
                                         const std::wstring& detail) {
    const std::vector<std::wstring> left = Undo();
    // s2 says that nothing of this run is left; s3 lists what is.
    std::wstring text = GetText(message.text) + L" " + QuotedPaths(path);
    if (!detail.empty()) text += L"\r\n" + detail;
    text += L"\r\n\r\n" + (left.empty() ? GetText(message.text2) : GetText(message.text3) + L"\r\n" + JoinLines(left));
    ShowMessage(message, text + RemovedBeforeNote(), MessageIcon::Error);
}

std::wstring LanguageInstaller::RemovedBeforeNote() const {
    if (removedFolders_.empty()) return {};
    std::wstring note = L"\r\n\r\n" + GetText(text::kErrorRemovedBefore);
    for (const std::wstring& folder : removedFolders_) {
        const std::wstring_view name =
            folder[0] == L'x' ? std::wstring_view(folder).substr(1) : std::wstring_view(folder);
        for (const MystLanguage& language : kMystLanguages)
            if (name == language.folder) note += L"\r\n" + GetText(language.textKey);
    }
    return note;
}

}  // namespace pellarine
