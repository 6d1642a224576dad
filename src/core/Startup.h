#pragma once
// Start-up: what the program finds out about itself and the installed games before and while the
// main window is set up. The windows layer calls these in order and applies the results.

#include <cstdint>
#include <optional>
#include <string>

namespace pellarine {

inline constexpr int kVersionMajor = 2;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionRevision = 8;
inline constexpr std::uint8_t kNoLanguage = 255;

enum class StartupResult { Continue, EndProgram };

// Everything before the main window exists: ends silently when another instance runs; sets
// ProgramFolder ("usestaticpath"); loads Language.ini or shows the bilingual message and ends;
// fills LanguageCodes; reads UruFolder and AlternativeUruFolder.
StartupResult PrepareStartup(const std::wstring& argumentText, const std::wstring& executableFolder,
                             bool anotherInstanceRunning);

// Index into LanguageCodes whose short code (or long name) equals `value`, letter case ignored on
// the value's side; kNoLanguage when none does.
std::uint8_t FindLanguageIndex(const std::wstring& value, bool useLongName);

// Re-creates InstalledLanguages from the Myst IV language folders under MystFolder.
void DetectInstalledLanguages();

// True when UruFolder holds the Until Uru uninstaller.
bool IsUntilUruInstalled();

// What start-up puts on the main window once it exists. Reads the games' language values and
// MystFolder, and detects the installed Myst IV languages.
struct StartupSelections {
    std::optional<std::size_t> uruLanguage;   // Uru option to select (0..2)
    std::optional<std::size_t> mystLanguage;  // Myst IV option to select (0..5), even if not installed
    int firstTab = 0;                         // 0 welcome, 1 Uru, 2 Myst IV, 3 journal
    bool hideMystTab = false;
    bool hideUruTab = false;
};
StartupSelections ComputeStartupSelections(const std::wstring& argumentText);

// "<main_label_version> 2.0.08 - <attribution>".
std::wstring VersionLabelText();

}  // namespace pellarine
