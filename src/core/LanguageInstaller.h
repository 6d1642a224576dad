#pragma once
// Adding Myst IV languages from the two game DVDs and removing them, and the planning that the
// installer window's start button sets off.
//
// Lists are strings of digits, each an index into LanguageCodes ("035": German, Spanish, Dutch).
// Added languages land in their disabled folder, MystFolder\data\x<long name>; the two DVDs hold
// \common\data\<long name>\sound.m4b (DVD 1) and \common\data\<long name>\data.m4b (DVD 2).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileSystem.h"
#include "core/RunRecord.h"
#include "core/SharedState.h"
#include "core/Status.h"
#include "core/TextKeys.h"

namespace pellarine {

inline constexpr std::size_t kCopyChunkBytes = 1048576;
inline constexpr int kMegabytesPerLanguage = 520;

// A copy is written under its final name plus this ending and renamed once both discs are done,
// so that a run cut off half way never leaves a short file under a name the game and the
// detection take. A file that had the name waits under ".kept" until the run has succeeded; a
// file being removed is first renamed with ".removing". Where such a name is taken by a file the
// run does not know, the run picks the first free one of the same name followed by 2 to 9.
inline constexpr wchar_t kCopyingSuffix[] = L".copying";
inline constexpr wchar_t kKeptSuffix[] = L".kept";
inline constexpr wchar_t kRemovingSuffix[] = L".removing";

// The status line while a disc (1 or 2) is searched, and while `source` is copied: the text, a
// blank, the path in double quotation marks, a blank and three full stops.
std::wstring DvdSearchStatusText(int disc);
std::wstring CopyStatusText(const std::wstring& source);
// The message asking for disc 1 or 2, and the one naming the megabytes missing on the game's drive.
std::wstring InsertDvdText(int disc);
std::wstring LowDiskSpaceText(std::int64_t shortfallMegabytes);

// What the work needs of the installer window.
class InstallerWindowView {
public:
    virtual ~InstallerWindowView() = default;
    virtual void SetStatus(const std::wstring& text) = 0;  // lblStatus
    virtual bool IsLanguageTicked(std::size_t index) const = 0;
};

// Copies and removes language files, reporting each failure in a message box. One object per run
// of the start button. Each of its two steps (removing, then adding) writes a run record
// (core/RunRecord.h) before its first change and deletes it after its last, so that what a step
// cut off half way leaves is known exactly, and the next run puts it in order first.
class LanguageInstaller {
public:
    explicit LanguageInstaller(InstallerWindowView& view) : view_(view) {}

    // Puts in order what a run cut off half way left, as its run record says: a removal or an
    // addition that had not reached its point of no return is taken back (files moved aside get
    // their names again, the run's copies and folders go, a file it replaced comes back), one that
    // had is finished. A file the record does not name is never touched. False, after a box that
    // names what is left, when that could not be done (or not even looked at): then nothing else
    // may change in this run.
    bool FinishCutOffRun();

    // Plan the two steps whole, before any change (and before a disc is asked for): what each
    // looks at, and the names it will use. False after a box when something could not be looked
    // at, a language is there under both names, or every name of a kind is taken: then nothing
    // may change in this run, and nothing has.
    bool PlanRemoval(std::wstring_view removeList);
    bool PlanAddition(std::wstring_view installList);

    // Removes data.m4b, sound.m4b and the folder of each listed language: its disabled folder when
    // there is one, else its enabled folder. Both files are moved aside before either is deleted,
    // so a file in use leaves its language whole; a folder with other files keeps those files.
    // RemovePlanned removes what PlanRemoval planned; RemoveLanguages plans and removes.
    void RemoveLanguages(std::wstring_view removeList);
    void RemovePlanned();

    // Copies the sound files of the listed languages from DVD 1, then their data files from DVD 2,
    // asking for each disc while no drive from d to z holds it, into the language's folder: its
    // enabled one when it has only that (so that it never ends up under both names), else its
    // disabled one. The copies keep their ".copying" names until both discs are done; then each
    // language gets its files' final names, a file that had the name waiting aside until every
    // language of the run has its names. A Cancel at DVD 2, or any failure, takes the run back
    // whole: its copies and folders go, the files it set aside come back. InstallPlanned adds what
    // PlanAddition planned; InstallLanguages plans and adds.
    void InstallLanguages(std::wstring_view installList);
    void InstallPlanned();

    // Copies `source` to targetFolder\fileName in chunks, drawing the progress bar after each one:
    // to the ".copying" name, and, once its length is checked, to the final name, replacing a file
    // of that name. A missing target folder is created, and a missing parent of it as well. On
    // failure the partial copy is deleted and the reason returned.
    Status CopyFileWithProgress(const std::wstring& source, const std::wstring& targetFolder,
                                const std::wstring& fileName);

private:
    enum class Disc { One, Two };
    // The drive letter that holds the disc, or 0 when the user cancelled.
    wchar_t SearchDvd(Disc disc);
    // Copies `source` to `target` and checks its length, which it gives in `length`; a partial
    // copy is deleted again.
    Status CopyToFile(const std::wstring& source, const std::wstring& target, std::int64_t* length = nullptr);

    // The full path of a name of the record.
    std::wstring InData(const std::wstring& name) const;
    // The first of name + ending, name + ending + "2" ... "9" that nothing has; empty after a box
    // when none is free or a look failed.
    std::wstring FreeName(const std::wstring& name, const wchar_t* ending);
    // Whether `path` is there; Unknown shows the box that says it could not be looked at.
    Presence LookUpOrReport(const std::wstring& path, ListingScope scope);
    // The record and a new version of it put in order (see the .cpp); false after a box.
    bool SettleRecordUpdate(Presence hasRecord);
    // False after a box when, with administrator rights, a name of record_ is a link or could not
    // be looked at.
    bool RefuseLinksAmongRecordNames();
    // For a damaged record_ (what still read of it): gives the files set aside their names back
    // where nothing has them, and names in one box the record and everything else it names.
    void PutDamagedRunInOrder();
    // Writes the record before the step's first change; false after a box.
    bool WriteFirstRecord();
    // Replaces the record with one of the next stage in one step.
    Status WriteRecordStage(RunStage stage);
    // Takes the step back as its record says; what is left (full paths), the record last.
    std::vector<std::wstring> Undo();
    // Finishes a step past its point of no return: deletes what was moved aside, removes the
    // language folders of a removal; what is left (full paths), the record last.
    std::vector<std::wstring> Finish();
    // Takes the step back and shows the box of `message` (s2: all of it went; s3: what is left).
    void ReportAddFailure(const text::Message& message, const std::wstring& path, const std::wstring& detail);
    // Shows the box of `message`, takes the step back and names in a second box what is left.
    void ReportRemoveFailure(const text::Message& message, const std::wstring& path, const std::wstring& detail);
    using StepFailureReport = void (LanguageInstaller::*)(const text::Message&, const std::wstring&,
                                                          const std::wstring&);
    // Passes the step's point of no return (its record's stage becomes finish) and finishes it; a
    // stage that cannot be written is reported with `reportFailure`, which takes the step back
    // (then false).
    bool PassPointOfNoReturn(StepFailureReport reportFailure);
    // For a box of the adding step: a blank line and the languages this run removed before it,
    // which stay removed; empty when it removed none.
    std::wstring RemovedBeforeNote() const;

    InstallerWindowView& view_;
    RunRecord removal_, addition_;              // the two steps as planned
    std::vector<std::size_t> addLanguages_;     // the languages to add, each once, in the list's order
    std::vector<std::wstring> addFolders_;      // their folders, in the same order
    bool dataFolderMissing_ = false;            // MystFolder\\data is to be made for the adding step
    std::vector<std::wstring> removedFolders_;  // the language folders this run's removal emptied
    RunRecord record_;                          // the step under way, or the cut-off one being put in order
    bool madeDataFolder_ = false;               // the step made MystFolder\\data
    bool recordLeft_ = false;                   // a step's record is left: no other step may begin
    std::wstring finishFailure_;                // the reason the first file Finish left could not be deleted
};

// Install list (ticked, not installed) and remove list (unticked, installed), in index order.
struct LanguagePlan {
    std::wstring installList;
    std::wstring removeList;
    int spaceNeeded = 0;  // megabytes; negative when more languages go than come
};
LanguagePlan PlanLanguageChanges(const LanguageFlags& ticked, const LanguageFlags& installed);

// True when MystFolder\bin\myst4.exe runs: a process whose executable field or full image path
// names that file (ProcessList::SameFile). A process list that cannot be read counts as not running.
bool IsMystRunning();

// Total free space of a drive in megabytes, to the nearest whole one; 0 when the query fails.
std::int32_t GetFreeMegabytes(const std::wstring& driveLetter);

enum class PlanningOutcome {
    Finished,             // changes made (or none needed); languages detected again
    RefusedGameRunning,   // Myst IV runs: nothing changed
    RefusedReparsePoint,  // a language folder or file is a link (FolderLinks.h): nothing changed
    LowDiskSpace,         // not enough room: nothing changed, the window is to open again afresh
};

// The start button's planning step. The caller closes the window afterwards, refreshes the main
// window's Myst IV options after Finished, and opens the window again after LowDiskSpace.
PlanningOutcome ApplyLanguageSelection(InstallerWindowView& view);

}  // namespace pellarine
