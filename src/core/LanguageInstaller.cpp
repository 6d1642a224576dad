#include "core/LanguageInstaller.h"

#include <algorithm>
#include <limits>
#include <memory>

#include "core/FolderLinks.h"
#include "core/LanguageFile.h"
#include "core/MessageBoxes.h"
#include "core/ProgressBar.h"
#include "core/Services.h"
#include "core/Startup.h"
#include "core/TextKeys.h"

namespace pellarine {
namespace {

FileSystem& Files() { return *CurrentServices().files; }

void ProcessPendingEvents() {
    if (EventPump* events = CurrentServices().events) events->ProcessPendingEvents();
}

MessageAnswer ShowMessage(const std::wstring& text, const std::wstring& title, MessageIcon icon,
                          MessageButtons buttons) {
    MessageBoxes* messages = CurrentServices().messages;
    return messages ? messages->Show(text, title, icon, buttons) : MessageAnswer::Cancel;
}

// An error message: its first text, the path in quotes, the platform's reason when there is one,
// then the ending (its second text unless the caller picks another).
void ReportFailure(const text::Message& message, const std::wstring& path, const std::wstring& detail,
                   std::wstring_view ending = {}) {
    std::wstring text = GetText(message.text) + L" \"" + path + L"\"";
    if (!detail.empty()) text += L"\r\n" + detail;
    text += L"\r\n\r\n" + GetText(ending.empty() ? message.text2 : ending);
    ShowMessage(text, GetText(message.title), MessageIcon::Error, MessageButtons::Ok);
}

std::wstring LongName(std::size_t index) { return State().LanguageCodes[index].LongName(); }

// The language indices of a list; characters that name no language are passed over.
std::vector<std::size_t> IndicesOf(std::wstring_view list) {
    std::vector<std::size_t> indices;
    for (wchar_t digit : list)
        if (digit >= L'0' && digit < L'0' + static_cast<int>(kLanguageCount)) indices.push_back(digit - L'0');
    return indices;
}

// The two files of a language, in the order they are removed.
constexpr const wchar_t* kLanguageFiles[] = {L"data.m4b", L"sound.m4b"};

std::wstring JoinLines(const std::vector<std::wstring>& lines) {
    std::wstring joined;
    for (const std::wstring& line : lines) joined += (joined.empty() ? L"" : L"\r\n") + line;
    return joined;
}

std::wstring DisabledFolder(std::size_t index) { return State().MystFolder + L"\\data\\x" + LongName(index); }
std::wstring EnabledFolder(std::size_t index) { return State().MystFolder + L"\\data\\" + LongName(index); }

}  // namespace

std::wstring DvdSearchStatusText(int disc) {
    return GetText(text::kConfigStatusSearchFor) + L" Myst 4 (DVD " + std::to_wstring(disc) + L") ...";
}

// The path needs no quotation marks: it is a drive letter and fixed folder names, without blanks.
std::wstring CopyStatusText(const std::wstring& source) {
    return GetText(text::kConfigStatusCopyFile) + L" " + source + L" ...";
}

void LanguageInstaller::ClearLeftovers() {
    FileSystem& files = Files();
    for (std::size_t index = 0; index < kLanguageCount; ++index) {
        for (const std::wstring& folder : {DisabledFolder(index), EnabledFolder(index)}) {
            if (!files.PathExists(folder, ListingScope::FilesAndFolders)) continue;
            for (const wchar_t* name : kLanguageFiles) {
                const std::wstring copy = folder + L"\\" + name + kCopyingSuffix;
                if (Status deleted = files.DeletePath(copy, ListingScope::FilesOnly); !deleted)
                    ReportFailure(text::kErrorDeleteFailed, copy, deleted.detail());
            }
            const auto has = [&](const std::wstring& name) {
                return files.PathExists(folder + L"\\" + name, ListingScope::FilesOnly);
            };
            const bool removalCutOff = has(std::wstring(L"sound.m4b") + kRemovingSuffix) ||
                                       has(std::wstring(L"data.m4b") + kRemovingSuffix);
            if (!removalCutOff) continue;
            if (has(L"sound.m4b") && has(L"data.m4b")) {
                // Whole again (put back by hand, say): only the stale leftovers go.
                for (const wchar_t* name : kLanguageFiles) {
                    const std::wstring aside = folder + L"\\" + name + kRemovingSuffix;
                    if (Status deleted = files.DeletePath(aside, ListingScope::FilesOnly); !deleted)
                        ReportFailure(text::kErrorDeleteFailed, aside, deleted.detail());
                }
            } else {
                RemoveLanguageFiles(folder);
            }
        }
    }
}

void LanguageInstaller::RemoveLanguages(std::wstring_view removeList) {
    if (removeList.empty()) return;
    view_.SetStatus(GetText(text::kConfigStatusUninstall));
    ProcessPendingEvents();
    for (std::size_t index : IndicesOf(removeList)) {
        const std::wstring disabled = DisabledFolder(index);
        RemoveLanguageFiles(Files().PathExists(disabled, ListingScope::FilesAndFolders) ? disabled
                                                                                       : EnabledFolder(index));
    }
}

bool LanguageInstaller::RemoveLanguageFiles(const std::wstring& folder) {
    FileSystem& files = Files();
    // Both files are moved aside before either is deleted: a file in use refuses the move, the
    // other one is put back, and the language stays whole instead of losing half of itself.
    std::vector<std::pair<std::wstring, std::wstring>> movedAside;
    const auto putBack = [&] {
        for (auto it = movedAside.rbegin(); it != movedAside.rend(); ++it)
            if (Status restored = files.RenamePath(it->second, it->first); !restored)
                ReportFailure(text::kErrorRestoreFile, it->second, restored.detail());
    };
    bool leftoversDeleted = false;
    for (const wchar_t* name : kLanguageFiles) {
        const std::wstring file = folder + L"\\" + name;
        const std::wstring aside = file + kRemovingSuffix;
        // Left over from an interrupted removal, whether or not the file itself is still there.
        if (files.PathExists(aside, ListingScope::FilesOnly)) {
            if (Status deleted = files.DeletePath(aside, ListingScope::FilesOnly); !deleted) {
                ReportFailure(text::kErrorDeleteFailed, aside, deleted.detail());
                putBack();
                return false;
            }
            leftoversDeleted = true;
        }
        if (!files.PathExists(file, ListingScope::FilesOnly)) continue;
        if (Status moved = files.RenamePath(file, aside); !moved) {
            ReportFailure(text::kErrorDeleteFailed, file, moved.detail());
            putBack();
            return false;
        }
        movedAside.emplace_back(file, aside);
    }
    bool allDeleted = true;
    for (const auto& [file, aside] : movedAside)
        if (Status deleted = files.DeletePath(aside, ListingScope::FilesOnly); !deleted) {
            ReportFailure(text::kErrorDeleteFailed, aside, deleted.detail());
            allDeleted = false;
        }
    // The folder cannot go while a file is left in it, and its message would claim the files gone.
    if (!allDeleted) return false;
    if (Status removed = files.DeletePath(folder, ListingScope::FilesAndFolders); !removed) {
        // s2: the language's files went, other files keep the folder; s3: there were none of them.
        ReportFailure(text::kErrorFolderNotRemoved, folder, removed.detail(),
                      movedAside.empty() && !leftoversDeleted ? text::kErrorFolderNotRemoved.text3
                                                              : text::kErrorFolderNotRemoved.text2);
    }
    return true;
}

void LanguageInstaller::InstallLanguages(std::wstring_view installList) {
    if (installList.empty()) return;
    std::vector<std::size_t> languages;  // each once, in the list's order
    for (std::size_t index : IndicesOf(installList))
        if (std::find(languages.begin(), languages.end(), index) == languages.end()) languages.push_back(index);
    const struct Phase {
        Disc disc;
        int number;
        const wchar_t* file;
    } phases[] = {{Disc::One, 1, L"sound.m4b"}, {Disc::Two, 2, L"data.m4b"}};

    for (const Phase& phase : phases) {
        view_.SetStatus(DvdSearchStatusText(phase.number));
        ProcessPendingEvents();
        const wchar_t drive = SearchDvd(phase.disc);
        if (drive == 0) {
            // Nothing yet at DVD 1; the unfinished sound copies at DVD 2.
            if (const std::vector<std::wstring> left = TakeBackThisRun(); !left.empty()) {
                ShowMessage(GetText(text::kErrorTakeBack.text) + L"\r\n\r\n" + JoinLines(left),
                            GetText(text::kErrorTakeBack.title), MessageIcon::Error, MessageButtons::Ok);
            }
            return;
        }
        for (std::size_t index : languages) {
            const std::wstring source =
                std::wstring(1, drive) + L":\\common\\data\\" + LongName(index) + L"\\" + phase.file;
            if (Status copied = CopyToTemporary(source, DisabledFolder(index), phase.file); !copied) {
                ReportCopyFailure(source, copied.detail());
                return;
            }
        }
    }

    // Both discs are done: the final names. A file the language had already is replaced first, so
    // that the language counts as installed only when its last file gets its name.
    FileSystem& files = Files();
    for (std::size_t index : languages) {
        const std::wstring folder = DisabledFolder(index);
        std::vector<std::pair<std::wstring, bool>> targets;  // final name, whether a file has it
        for (const wchar_t* name : kLanguageFiles) {
            const std::wstring target = folder + L"\\" + name;
            targets.emplace_back(target, files.PathExists(target, ListingScope::FilesOnly));
        }
        std::stable_partition(targets.begin(), targets.end(), [](const auto& target) { return target.second; });
        for (const auto& [target, existed] : targets) {
            if (Status named = files.RenameReplacing(target + kCopyingSuffix, target); !named) {
                ReportCopyFailure(target, GetText(text::kErrorCopyName) + L"\r\n" + named.detail());
                return;
            }
            std::erase(copies_, target + kCopyingSuffix);
            if (!existed) createdFiles_.push_back(target);
        }
    }
    copies_.clear();
    createdFiles_.clear();
    createdFolders_.clear();
}

wchar_t LanguageInstaller::SearchDvd(Disc disc) {
    const std::wstring probe =
        disc == Disc::One ? L":\\common\\data\\english\\sound.m4b" : L":\\common\\data\\english\\data.m4b";
    const wchar_t* const name = disc == Disc::One ? L" Myst 4 - Revelation (DVD 1) " : L" Myst 4 - Revelation (DVD 2) ";
    for (;;) {
        for (wchar_t letter = L'd'; letter <= L'z'; ++letter)
            if (Files().PathExists(std::wstring(1, letter) + probe, ListingScope::FilesOnly)) return letter;
        const std::wstring text = GetText(text::kInfoChangeDvd.text) + name + GetText(text::kInfoChangeDvd.text2);
        if (ShowMessage(text, GetText(text::kInfoChangeDvd.title), MessageIcon::Information, MessageButtons::OkCancel) ==
            MessageAnswer::Cancel)
            return 0;
    }
}

std::vector<std::wstring> LanguageInstaller::TakeBackThisRun() {
    FileSystem& files = Files();
    if (!copies_.empty() || !createdFiles_.empty()) {
        view_.SetStatus(GetText(text::kConfigStatusUninstall));
        ProcessPendingEvents();
    }
    std::vector<std::wstring> left;
    for (auto it = createdFiles_.rbegin(); it != createdFiles_.rend(); ++it)
        if (!files.DeletePath(*it, ListingScope::FilesOnly)) left.push_back(*it);
    for (auto it = copies_.rbegin(); it != copies_.rend(); ++it)
        if (!files.DeletePath(*it, ListingScope::FilesOnly)) left.push_back(*it);
    // Folders this run made (a language folder, a missing data folder above it) go too, last first;
    // one that still holds a file left over needs no line of its own.
    for (auto it = createdFolders_.rbegin(); it != createdFolders_.rend(); ++it) {
        const bool holdsLeftOver = std::any_of(left.begin(), left.end(), [&](const std::wstring& path) {
            return path.rfind(*it + L"\\", 0) == 0;
        });
        if (!holdsLeftOver && !files.DeletePath(*it, ListingScope::FilesAndFolders)) left.push_back(*it);
    }
    copies_.clear();
    createdFiles_.clear();
    createdFolders_.clear();
    return left;
}

void LanguageInstaller::ReportCopyFailure(const std::wstring& path, const std::wstring& detail) {
    const std::vector<std::wstring> left = TakeBackThisRun();
    // s2 says that nothing of this run is left; s3 lists what is.
    std::wstring text = GetText(text::kErrorCopyFailed.text) + L" \"" + path + L"\"";
    if (!detail.empty()) text += L"\r\n" + detail;
    text += L"\r\n\r\n" + (left.empty() ? GetText(text::kErrorCopyFailed.text2)
                                          : GetText(text::kErrorCopyFailed.text3) + L"\r\n" + JoinLines(left));
    ShowMessage(text, GetText(text::kErrorCopyFailed.title), MessageIcon::Error, MessageButtons::Ok);
}

Status LanguageInstaller::EnsureFolder(const std::wstring& folder) {
    FileSystem& files = Files();
    if (files.PathExists(folder, ListingScope::FilesAndFolders)) return Status::Ok();
    // The game's own data folder may be missing too (a damaged or partly removed install).
    const std::size_t cut = folder.rfind(L'\\');
    if (cut != std::wstring::npos && cut > 2) {
        const std::wstring parent = folder.substr(0, cut);
        if (!files.PathExists(parent, ListingScope::FilesAndFolders)) {
            if (Status made = files.CreateFolder(parent); !made) return made;
            createdFolders_.push_back(parent);
        }
    }
    if (Status made = files.CreateFolder(folder); !made) return made;
    createdFolders_.push_back(folder);
    return Status::Ok();
}

Status LanguageInstaller::CopyFileWithProgress(const std::wstring& source, const std::wstring& targetFolder,
                                               const std::wstring& fileName) {
    const std::wstring target = targetFolder + L"\\" + fileName;
    Status copied = CopyToTemporary(source, targetFolder, fileName);
    if (copied) copied = Files().RenameReplacing(target + kCopyingSuffix, target);
    if (!copied) Files().DeletePath(target + kCopyingSuffix, ListingScope::FilesOnly);
    copies_.clear();
    createdFolders_.clear();
    return copied;
}

Status LanguageInstaller::CopyToTemporary(const std::wstring& source, const std::wstring& targetFolder,
                                          const std::wstring& fileName) {
    FileSystem& files = Files();
    const std::wstring target = targetFolder + L"\\" + fileName + kCopyingSuffix;
    if (Status made = EnsureFolder(targetFolder); !made) return made;
    // One left by a run that was cut off, or this one's if it is taken back.
    copies_.push_back(target);
    if (Status deleted = files.DeletePath(target, ListingScope::FilesOnly); !deleted) return deleted;

    Status why = Status::Ok();
    std::unique_ptr<ReadableFile> in = files.OpenForReading(source, why);
    if (!in) return why;
    std::unique_ptr<WritableFile> out = files.CreateForWriting(target, why);
    if (!out) return why;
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
        std::unique_ptr<ReadableFile> check = files.OpenForReading(target, why);
        if (!check || check->Size() != size) failure = Status::Failed(GetText(text::kErrorCopyLength));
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
    ProcessList* processList = CurrentServices().processList;
    if (processList == nullptr) return false;
    const std::optional<std::vector<RunningProcess>> processes = processList->Snapshot();
    if (!processes) return false;
    const std::wstring executable = State().MystFolder + L"\\bin\\myst4.exe";
    // The executable field alone matches only where the list reports full paths; NT-family systems
    // report bare names there, so the path the process gives for itself is compared as well. The
    // platform decides whether two spellings name one file (letter case, short names, separators).
    return std::any_of(processes->begin(), processes->end(), [&](const RunningProcess& p) {
        return processList->SameFile(p.exeFile, executable) ||
               (!p.imagePath.empty() && processList->SameFile(p.imagePath, executable));
    });
}

std::int32_t GetFreeMegabytes(const std::wstring& driveLetter) {
    DiskSpace* diskSpace = CurrentServices().diskSpace;
    if (diskSpace == nullptr || driveLetter.empty()) return 0;
    const std::optional<std::uint64_t> bytes = diskSpace->TotalFreeBytes(driveLetter + L":\\");
    if (!bytes) return 0;
    const double megabytes = RoundHalfEven(static_cast<double>(*bytes) / 1048576.0);
    return megabytes > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                 : static_cast<std::int32_t>(megabytes);
}

PlanningOutcome ApplyLanguageSelection(InstallerWindowView& view) {
    view.SetStatus(GetText(text::kConfigStatusCalcTasks));
    ProcessPendingEvents();
    if (IsMystRunning()) {
        ShowMessage(GetText(text::kErrorMystRunning.text), GetText(text::kErrorMystRunning.title), MessageIcon::Error,
                    MessageButtons::Ok);
        return PlanningOutcome::RefusedGameRunning;
    }
    if (RefuseReparsePoints(MystLanguageEntries())) return PlanningOutcome::RefusedReparsePoint;

    LanguageFlags ticked{};
    for (std::size_t i = 0; i < kLanguageCount; ++i) ticked[i] = view.IsLanguageTicked(i);
    const LanguagePlan plan = PlanLanguageChanges(ticked, State().InstalledLanguages.value_or(LanguageFlags{}));

    const std::int32_t freeMegabytes = GetFreeMegabytes(State().MystFolder.substr(0, 1));
    if (plan.spaceNeeded > freeMegabytes) {
        const std::wstring text =
            TextAroundNumber(GetText(text::kInfoLowDiskSpace.text),
                             plan.spaceNeeded - static_cast<std::int64_t>(freeMegabytes), GetText(text::kInfoLowDiskSpace.text2));
        ShowMessage(text, GetText(text::kInfoLowDiskSpace.title), MessageIcon::Warning, MessageButtons::Ok);
        return PlanningOutcome::LowDiskSpace;
    }

    LanguageInstaller installer(view);
    installer.ClearLeftovers();
    installer.RemoveLanguages(plan.removeList);
    installer.InstallLanguages(plan.installList);
    DetectInstalledLanguages();
    return PlanningOutcome::Finished;
}

}  // namespace pellarine
