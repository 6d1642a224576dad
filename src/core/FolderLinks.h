#pragma once
// Links (junctions, symbolic links) where Pellarine changes files with administrator rights. A
// folder other users may change can hold a link that leads the change somewhere else: a rename, a
// copy or a deletion would then happen there, with Pellarine's rights. Such an entry is refused,
// named in a keyed box, before anything is changed.

#include <optional>
#include <string>
#include <vector>

#include "core/FileSystem.h"

namespace pellarine {

// What the language switch and the installer may change in Myst IV's data folder: the data folder,
// each language's enabled and disabled folder, and their language files (also under the names the
// installer gives them for a while). Needs MystFolder and LanguageCodes.
std::vector<std::wstring> MystLanguageEntries();

// The first of `paths`, in their order, that is a reparse point or could not be looked at
// (FileSystem::LookAtLink), with what was found.
struct LinkFinding {
    std::wstring path;
    LinkState state = LinkState::Link;
};
std::optional<LinkFinding> FirstLinkOrUnknown(const std::vector<std::wstring>& paths);

enum class LinkCheck {
    Clear,        // no entry is a link: go ahead
    LinkRefused,  // an entry is a link: msg_error_reparsepoint named it
    NotLookedAt,  // an entry could not be looked at: msg_error_lookup named it
};

// Looks at `paths` in their order and shows the box for the first that is a link or could not be
// looked at; shows nothing when the check is Clear.
LinkCheck RefuseReparsePoints(const std::vector<std::wstring>& paths);

}  // namespace pellarine
