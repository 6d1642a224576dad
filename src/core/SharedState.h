#pragma once
// The program-wide state that start-up fills and every feature reads.

#include <array>
#include <optional>
#include <string>

#include "core/LanguageCode.h"
#include "core/Languages.h"

namespace pellarine {

using LanguageFlags = std::array<bool, kLanguageCount>;

struct SharedState {
    std::wstring ProgramFolder;  // holds Language.ini
    // The codes of kMystLanguages ("de.german"), in its order as every language array.
    std::array<LanguageCode, kLanguageCount> LanguageCodes;
    std::wstring UruFolder;             // empty when Uru is not installed
    std::wstring AlternativeUruFolder;  // empty when not configured
    std::wstring MystFolder;            // empty when Myst IV is not installed
    // Which Myst IV languages have both files in one of their folders; only set with a MystFolder.
    std::optional<LanguageFlags> InstalledLanguages;
};

// The one instance the program runs with.
SharedState& State();

}  // namespace pellarine
