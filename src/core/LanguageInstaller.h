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

#include "core/SharedState.h"
#include "core/Status.h"

namespace pellarine {

inline constexpr std::size_t kCopyChunkBytes = 1048576;
inline constexpr int kMegabytesPerLanguage = 520;

// A copy is written under its final name plus this ending and renamed once it is whole, so that a
// run cut off half way never leaves a short file under a name the game and the detection take.
inline constexpr wchar_t kCopyingSuffix[] = L".copying";
// A file being removed is first renamed with this ending.
inline constexpr wchar_t kRemovingSuffix[] = L".removing";

// The status line while a disc (1 or 2) is searched, and while `source` is copied.
std::wstring DvdSearchStatusText(int disc);
std::wstring CopyStatusText(const std::wstring& source);

// What the work needs of the installer window.
class InstallerWindowView {
public:
    virtual ~InstallerWindowView() = default;
    virtual void SetStatus(const std::wstring& text) = 0;  // lblStatus
    virtual bool IsLanguageTicked(std::size_t index) const = 0;
};

// Copies and removes language files, reporting each failure in a message box. One object per run
// of the start button: it remembers what this run wrote, so that it can take back exactly that.
class LanguageInstaller {
public:
    explicit LanguageInstaller(InstallerWindowView& view) : view_(view) {}

    // What a run killed half way left in the language folders: unfinished copies ("*.copying")
    // are deleted; a removal that was cut off ("*.removing") is finished, unless the folder holds
    // both files of its language again, in which case only the stale leftovers go. Nothing here
    // changes which languages count as installed.
    void ClearLeftovers();

    // Deletes data.m4b, sound.m4b and the folder of each listed language: its disabled folder when
    // there is one, else its enabled folder. A file in use leaves that language whole; a folder
    // with other files keeps those files.
    void RemoveLanguages(std::wstring_view removeList);

    // Copies the sound files of the listed languages from DVD 1, then their data files from DVD 2,
    // asking for each disc while no drive from d to z holds it. The copies keep their ".copying"
    // names until both discs are done; then each language gets its files' final names, the file
    // it already had first, so that it counts as installed only once both files are the discs'.
    // A Cancel at DVD 2, or a copy that fails, takes back what this run wrote (a file the run
    // replaced whole stays replaced), so that no language is left half added.
    void InstallLanguages(std::wstring_view installList);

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
    // False when a file of the language is left (in use, or under its ".removing" name).
    bool RemoveLanguageFiles(const std::wstring& folder);
    // Copies `source` to targetFolder\fileName + ".copying" and checks its length.
    Status CopyToTemporary(const std::wstring& source, const std::wstring& targetFolder, const std::wstring& fileName);
    // Deletes what this run wrote, last first; returns what could not be deleted.
    std::vector<std::wstring> TakeBackThisRun();
    // Takes the run back and shows the copy failure, with what is left when not all of it went.
    void ReportCopyFailure(const std::wstring& path, const std::wstring& detail);
    Status EnsureFolder(const std::wstring& folder);

    InstallerWindowView& view_;
    std::vector<std::wstring> copies_;          // ".copying" files this run began, in order
    std::vector<std::wstring> createdFiles_;    // final names this run gave where no file was
    std::vector<std::wstring> createdFolders_;  // folders this run created, in order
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
    Finished,            // changes made (or none needed); languages detected again
    RefusedGameRunning,  // Myst IV runs: nothing changed
    RefusedReparsePoint, // a language folder or file is a link (FolderLinks.h): nothing changed
    LowDiskSpace,        // not enough room: nothing changed, the window is to open again afresh
};

// The start button's planning step. The caller closes the window afterwards, refreshes the main
// window's Myst IV options after Finished, and opens the window again after LowDiskSpace.
PlanningOutcome ApplyLanguageSelection(InstallerWindowView& view);

}  // namespace pellarine
