#pragma once
// Switching a game to the language the player chose and starting it: Myst IV by renaming its
// language folders and writing "Product_Language", Uru by writing "Lang". Each of the two changes
// is made with the least rights that suffice (core/UserRights.h): by Pellarine itself where the
// player may make it, by the elevated part where only administrators may, not at all where
// neither can safely; a change already made is not made again. The game itself always starts from
// this window, with the player's rights. A start that succeeds ends the program; every failure is
// reported and leaves the program running.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/WindowHandle.h"

namespace pellarine {

// The main window as seen from a game start: hidden while the game starts, shown again when the
// start fails; the owner of the rights prompt.
class LaunchWindow {
public:
    virtual ~LaunchWindow() = default;
    virtual void Hide() = 0;
    virtual void Show() = 0;
    virtual WindowHandle Handle() const { return kNoWindow; }
};

// The language the start buttons use: the first selected option, or index 0 when none is selected.
std::uint8_t FirstSelectedLanguage(std::span<const bool> selected);

// One rename of a Myst IV language switch.
struct FolderRename {
    std::wstring from;
    std::wstring to;
    bool operator==(const FolderRename&) const = default;
};

// The renames that leave only the chosen language enabled: each language that is not chosen and has
// its enabled folder (or a file of that name) gets its "x" name, in index order; then the chosen
// one, when it has its "x" folder, gets its plain name. Needs MystFolder and LanguageCodes. When a
// folder cannot be looked at, the plan is empty and `notLookedAt` (when given) names it.
std::vector<FolderRename> PlanMystFolderSwitch(std::uint8_t chosenIndex, std::wstring* notLookedAt = nullptr);

enum class LaunchOutcome {
    Started,         // the game was started and EndProgram called
    Switched,        // (SwitchMystLanguage) the folders and the value are the chosen language's
    // For the ones below until FolderFailed, the renames already made are undone; any that cannot
    // be are named in a second box.
    LinkRefused,     // with administrator rights: a language folder or file is a link, or could not
                     // be looked at: nothing was changed
    RenameFailed,    // a folder could not be renamed, or not looked at (then nothing is renamed)
    RegistryFailed,  // the language value could not be written
    Refused,         // the change cannot be made safely with any rights (ShowRefusal): nothing changed
    Declined,        // the player declined the rights prompt: nothing changed, no box
    ElevatedFailed,  // the elevated part refused or failed, or could not be started: a box said why
    // For the ones below the language stays set.
    VirtualCopyFailed,  // the player's virtual copy of the value (core/VirtualStore.h) stays: not started
    FolderFailed,    // the game's drive or folder could not be made current; the language stays set
    StartFailed,     // the executable could not be started; the language stays set
};

// Switches Myst IV to the language, writes "Product_Language", starts "\bin\myst4.exe" and ends
// the program. Returns only when something failed (or when a test's EndProgram comes back).
LaunchOutcome RunMystWithLanguage(std::uint8_t languageIndex, LaunchWindow& window);

// The switch alone, made here with the rights this process has (the elevated part's task): the
// renames of PlanMystFolderSwitch and "Product_Language", the renames undone when a later step
// fails. Switched, or what failed after its box.
LaunchOutcome SwitchMystLanguage(std::uint8_t languageIndex);

enum class UruFolderChoice { Uru, Alternative };

// Writes "Lang", starts "uruexplorer.exe" from the chosen folder (UruFolder when the alternative
// folder is chosen but not configured) and ends the program.
LaunchOutcome RunUruWithLanguage(std::uint8_t languageIndex, UruFolderChoice folder, LaunchWindow& window);

// Writes a game's language value here (the elevated part's task); false after its box.
bool WriteMystLanguage(std::uint8_t languageIndex);
bool WriteUruLanguage(std::uint8_t languageIndex);

// Whether a press of the start button for the language would show the rights prompt (the button's
// shield): a change it needs only administrators may make, none is refused, and the elevated part
// may be asked from this program's folder.
bool MystStartAsks(std::uint8_t languageIndex);
bool UruStartAsks(std::uint8_t languageIndex);

}  // namespace pellarine
