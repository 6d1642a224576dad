#pragma once
// The narrow command lines the elevated part of Pellarine runs: pellarine.exe started again with
// "/elevated" and one task. The main window writes them; the elevated part takes only a command
// whose every argument it checks against the fixed tables, and changes nothing for any other.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellarine {

inline constexpr wchar_t kElevatedArgument[] = L"/elevated";

// The elevated part's exit codes: the change is made; or it was refused or failed, and a box of the
// elevated part said why. Any other code (a fault, an end from outside) is one it could not explain.
inline constexpr int kElevatedDone = 0;
inline constexpr int kElevatedReported = 1;

enum class ElevatedTask {
    MystSwitch,    // "mystswitch <long name> <MystFolder>": the folder renames and Product_Language
    MystLanguage,  // "mystlanguage <long name>": Product_Language only
    UruLanguage,   // "urulanguage <short code>": Uru's Lang only
    Installer,     // "installer <MystFolder>": the installer window
};

struct ElevatedCommand {
    ElevatedTask task = ElevatedTask::MystLanguage;
    std::uint8_t language = 0;  // index into kMystLanguages (for Uru, below kUruLanguageCount)
    bool operator==(const ElevatedCommand&) const = default;
};

// The arguments after the program's name for `command`; the folder ones name `mystFolder`.
std::vector<std::wstring> ElevatedArguments(const ElevatedCommand& command, const std::wstring& mystFolder);

// Whether the arguments ask for the elevated part at all (the first is "/elevated").
bool AsksForElevatedPart(const std::vector<std::wstring>& arguments);

// The command, when `arguments` are exactly one of the four forms: "/elevated", a task's word, a
// language of the table in its registry form (Myst IV's long name, Uru's short code of one of its
// languages), and for the folder tasks a folder that is `mystFolder` (what HKEY_LOCAL_MACHINE names
// now), not empty. Words and names compare exactly; nothing may follow. Anything else: nothing.
std::optional<ElevatedCommand> ParseElevatedCommand(const std::vector<std::wstring>& arguments,
                                                    const std::wstring& mystFolder);

}  // namespace pellarine
