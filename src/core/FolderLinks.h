#pragma once
// Links (junctions, symbolic links) where Pellarine changes files with administrator rights. A
// folder other users may change can hold a link that leads the change somewhere else: a rename, a
// copy or a deletion would then happen there, with Pellarine's rights. Such an entry is refused,
// named in a keyed box, before anything is changed.

#include <optional>
#include <string>
#include <vector>

namespace pellarine {

// What the language switch and the installer may change in Myst IV's data folder: the data folder,
// each language's enabled and disabled folder, and their language files (also under the names the
// installer gives them for a while). Needs MystFolder and LanguageCodes.
std::vector<std::wstring> MystLanguageEntries();

// The first of `paths` that is a reparse point (FileSystem::IsReparsePoint), in their order.
std::optional<std::wstring> FirstReparsePoint(const std::vector<std::wstring>& paths);

// Shows msg_error_reparsepoint naming the first of `paths` that is a reparse point and returns
// true; returns false, and shows nothing, when none is.
bool RefuseReparsePoints(const std::vector<std::wstring>& paths);

}  // namespace pellarine
