#pragma once
// Switching a game to the language the player chose and starting it: Myst IV by renaming its
// language folders and writing "Product_Language", Uru by writing "Lang". A start that succeeds
// ends the program; every failure is reported and leaves the program running.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pellarine {

// The main window as seen from a game start: hidden while the game starts, shown again when the
// start fails.
class LaunchWindow {
public:
    virtual ~LaunchWindow() = default;
    virtual void Hide() = 0;
    virtual void Show() = 0;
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
    // For the two below, the renames already made are undone; any that cannot be are named in a
    // second box.
    LinkRefused,     // a language folder or file is a link, or could not be looked at: nothing was changed
    RenameFailed,    // a folder could not be renamed, or not looked at (then nothing is renamed)
    RegistryFailed,  // the language value could not be written
    FolderFailed,    // the game's drive or folder could not be made current; the language stays set
    StartFailed,     // the executable could not be started; the language stays set
};

// Switches Myst IV to the language, writes "Product_Language", starts "\bin\myst4.exe" and ends
// the program. Returns only when something failed (or when a test's EndProgram comes back).
LaunchOutcome RunMystWithLanguage(std::uint8_t languageIndex, LaunchWindow& window);

enum class UruFolderChoice { Uru, Alternative };

// Writes "Lang", starts "uruexplorer.exe" from the chosen folder (UruFolder when the alternative
// folder is chosen but not configured) and ends the program.
LaunchOutcome RunUruWithLanguage(std::uint8_t languageIndex, UruFolderChoice folder, LaunchWindow& window);

}  // namespace pellarine
