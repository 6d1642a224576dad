#pragma once
// What the installer's fault table knows and checks: the discs' files, its flows, what it knows
// of a flow (InstallerFacts) and the invariants every run is held to, each giving its violations.

#include <algorithm>
#include <array>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/LanguageInstaller.h"
#include "core/Languages.h"
#include "core/RunRecord.h"
#include "support/FaultWorld.h"
#include "support/FolderTrees.h"

namespace pellarine::testing {

// The discs' files: DVD 1 holds each language's sound.m4b, DVD 2 its data.m4b. Dutch's sound file
// takes two chunks, so a copy can be cut off between them.
inline const std::string& DiscContent(std::size_t language, int disc) {
    static const std::array<std::array<std::string, 2>, kLanguageCount> contents = [] {
        std::array<std::array<std::string, 2>, kLanguageCount> all;
        for (std::size_t i = 0; i < kLanguageCount; ++i) {
            for (int d = 1; d <= 2; ++d) {
                std::string bytes = (d == 1 ? "sound of " : "data of ") + FaultWorld::Narrow(kLanguageFolders[i]);
                if (kLanguageFolders[i] == std::wstring_view(L"dutch") && d == 1) {
                    bytes.resize(kCopyChunkBytes + 10);
                    for (std::size_t k = 20; k < bytes.size(); ++k) bytes[k] = static_cast<char>('a' + k % 23);
                }
                all[i][d - 1] = bytes;
            }
        }
        return all;
    }();
    return contents[language][disc - 1];
}

enum class InstallerStart {
    // English enabled and German disabled, both whole; French's disabled folder holds a data.m4b
    // of the player's own and a file of notes; English's folder a file of the player's.
    Usual,
    // As crowded as a player's folder gets: a player's file in every language folder, Spanish
    // half there in its enabled folder, Italian whole under both names, Dutch's disabled folder
    // with the player's file only.
    Crowded,
};

struct InstallerFlow {
    const char* name;
    InstallerStart start;
    LanguageFlags ticked;
    bool dvd1, dvd2;  // which discs are in a drive; a missing one is answered with Cancel
    bool chains;      // whether the crash chains (crash, crash again, clean run) run for it
};

inline void PrintTo(const InstallerFlow& flow, std::ostream* out) { *out << flow.name; }

inline std::vector<InstallerFlow> InstallerFlows() {
    using S = InstallerStart;
    return {
        {"add one language", S::Usual, {1, 1, 1, 0, 0, 0}, true, true, false},
        {"add two languages", S::Usual, {1, 1, 1, 0, 0, 1}, true, true, false},
        {"remove one language", S::Usual, {0, 1, 0, 0, 0, 0}, true, true, false},
        {"add and remove in one run", S::Usual, {0, 1, 1, 1, 0, 0}, true, true, true},
        {"Cancel at DVD 1", S::Usual, {0, 1, 1, 1, 0, 0}, false, false, false},
        {"Cancel at DVD 2", S::Usual, {0, 1, 1, 1, 0, 0}, true, false, false},
        {"crowded: add two, remove one", S::Crowded, {0, 1, 1, 1, 1, 0}, true, true, false},
        {"crowded: add one, remove one", S::Crowded, {1, 0, 0, 0, 1, 1}, true, true, false},
    };
}

// What the invariants of the installer know about one flow: its start, what a run without faults
// leaves, and its lists.
struct InstallerFacts {
    TreeState start, clean;
    std::wstring installList, removeList;
    LanguageFlags startInstalled{}, cleanInstalled{};
    std::set<std::wstring> unstartableAtStart;  // languages there under both names before the run
    bool OnInstall(std::size_t i) const {
        return installList.find(static_cast<wchar_t>(L'0' + i)) != std::wstring::npos;
    }
    bool OnRemove(std::size_t i) const { return removeList.find(static_cast<wchar_t>(L'0' + i)) != std::wstring::npos; }
};

// The invariants. Each gives its violations, so that a test can show it able to fail.
namespace installer_invariants {

// A folder that holds both game files of a language holds the discs' bytes.
inline std::vector<std::string> WholeOnlyWithDiscBytes(const TreeState& after) {
    std::vector<std::string> violations;
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        for (const std::wstring& folder :
             {std::wstring(L"data/") + kLanguageFolders[i], std::wstring(L"data/x") + kLanguageFolders[i]}) {
            const auto sound = after.files.find(folder + L"/sound.m4b");
            const auto data = after.files.find(folder + L"/data.m4b");
            if (sound == after.files.end() || data == after.files.end()) continue;
            if (sound->second != DiscContent(i, 1) || data->second != DiscContent(i, 2))
                violations.push_back(FaultWorld::Narrow(folder) + " is taken for a language but is not the DVDs'");
        }
    }
    return violations;
}

// Every file of the start keeps its bytes: under its name; a game file of a language being added
// perhaps under a name of the run (".kept") or replaced whole by the disc's; a game file of a
// language being removed perhaps moved aside (".removing") or gone. Files the player made stay.
inline std::vector<std::string> StartFilesKept(const InstallerFacts& facts, const TreeState& after) {
    std::vector<std::string> violations;
    const auto keptUnder = [&](const std::wstring& path, const std::wstring& ending, const std::string& bytes) {
        for (const wchar_t* number : {L"", L"2", L"3"}) {
            const auto found = after.files.find(path + ending + number);
            if (found != after.files.end() && found->second == bytes) return true;
        }
        return false;
    };
    for (const auto& [path, bytes] : facts.start.files) {
        const auto found = after.files.find(path);
        if (found != after.files.end() && found->second == bytes) continue;
        const std::size_t language = LanguageOfPath(path);
        const std::wstring name = path.substr(path.rfind(L'/') + 1);
        if (language != kNotALanguage && IsGameFile(name)) {
            if (facts.OnInstall(language) &&
                (keptUnder(path, L".kept", bytes) ||
                 (found != after.files.end() && found->second == DiscContent(language, name == L"sound.m4b" ? 1 : 2))))
                continue;
            if (facts.OnRemove(language) && (found == after.files.end() || keptUnder(path, L".removing", bytes)))
                continue;
        }
        violations.push_back(FaultWorld::Narrow(path) + " was lost or changed");
    }
    return violations;
}

// The installer never changes which folders carry the plain name.
inline std::vector<std::string> SameFoldersEnabled(const InstallerFacts& facts, const std::wstring& data) {
    std::set<std::wstring> before;
    for (const std::wstring& folder : facts.start.folders)
        if (folder.rfind(L"data/", 0) == 0 && folder.find(L'/', 5) == std::wstring::npos && folder[5] != L'x')
            before.insert(folder.substr(5));
    if (PlainNamed(data) == before) return {};
    return {"the folders with plain names changed"};
}

// A run that ended without a box left nothing of itself and did all it was asked: the tree is
// the clean run's, and every language it added starts (it is not there under both names).
inline std::vector<std::string> SucceededWhole(const InstallerFacts& facts, const TreeState& after,
                                               const LanguageFlags& installed) {
    std::vector<std::string> violations;
    for (const std::wstring& difference : StateDifferences(facts.clean, after))
        violations.push_back("a run without a box leaves " + FaultWorld::Narrow(difference));
    if (installed != facts.cleanInstalled) violations.push_back("other languages installed than a clean run");
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        if (!installed[i] || facts.unstartableAtStart.count(kLanguageFolders[i])) continue;
        const std::wstring name = kLanguageFolders[i];
        bool plain = false, disabled = false;
        for (const std::wstring& folder : after.folders) {
            plain = plain || folder == L"data/" + name;
            disabled = disabled || folder == L"data/x" + name;
        }
        if (plain && disabled)
            violations.push_back(FaultWorld::Narrow(name) + " is there under both names: it cannot start");
    }
    return violations;
}

// A run that failed (and was not killed) left each language as it was or as a clean run leaves
// it, the languages being added all one way, and nothing outside the language folders. Where its
// take-back or its clean-up failed too it may leave more, each piece named in a box (and then
// its run record, which the next run reads).
inline std::vector<std::string> FailedLeavesNothing(const InstallerFacts& facts, const TreeState& after,
                                                    const std::wstring& messages, const std::wstring& myst) {
    std::vector<std::string> violations;
    // A box that names a file or folder of the run explains the run record left with it.
    const bool boxNamesRunFile = messages.find(myst + L"\\data\\") != std::wstring::npos;
    const auto named = [&](const std::wstring& difference) {
        std::wstring path = difference.substr(difference.find(L"data/"));
        std::replace(path.begin(), path.end(), L'/', L'\\');
        return messages.find(myst + L"\\" + path) != std::wstring::npos;
    };
    int installAsStart = 0, installAsClean = 0;
    bool someNamed = false;  // whether a box names anything left
    for (std::size_t i = 0; i <= kNotALanguage; ++i) {
        for (const TreeState* reference : {&facts.start, &facts.clean}) {
            const std::vector<std::wstring> differences = StateDifferences(PartOf(*reference, i), PartOf(after, i));
            someNamed = someNamed || std::any_of(differences.begin(), differences.end(), named);
        }
    }
    for (std::size_t i = 0; i <= kNotALanguage; ++i) {
        const TreeState part = PartOf(after, i);
        const std::vector<std::wstring> fromStart = StateDifferences(PartOf(facts.start, i), part);
        const std::vector<std::wstring> fromClean = StateDifferences(PartOf(facts.clean, i), part);
        if (i != kNotALanguage && facts.OnInstall(i) && fromStart.empty() != fromClean.empty()) {
            installAsStart += fromStart.empty();
            installAsClean += fromClean.empty();
        }
        if (fromStart.empty() || (i != kNotALanguage && fromClean.empty())) continue;
        const std::vector<std::wstring>& nearest =
            fromStart.size() <= fromClean.size() || i == kNotALanguage ? fromStart : fromClean;
        for (const std::wstring& difference : nearest) {
            const bool record = difference.find(kRunRecordName) != std::wstring::npos;
            if (!named(difference) && !(record && (someNamed || boxNamesRunFile)))
                violations.push_back("a failed run leaves " + FaultWorld::Narrow(difference));
        }
    }
    if (installAsStart > 0 && installAsClean > 0)
        violations.push_back("some languages of the run were added, others not");
    return violations;
}

// The player's own files, put there between runs (FileTree paths below the game's folder), are
// never moved or deleted: the record cannot prove that the run wrote them.
inline std::vector<std::string> PlayersFilesKept(const FileTree& players, const TreeState& after) {
    std::vector<std::string> violations;
    for (const auto& [path, bytes] : players) {
        const auto found = after.files.find(path);
        if (found == after.files.end() || found->second != bytes)
            violations.push_back(FaultWorld::Narrow(path) + ", the player's, was moved, deleted or changed");
    }
    return violations;
}

// The texts that say nothing has been changed (in the bracketed keys of the tables' language).
inline constexpr std::wstring_view kNothingChangedTexts[] = {
    L"[msg_error_lookup/s2]",          L"[msg_error_twofolders/s2]",       L"[msg_error_namestaken/s2]",
    L"[msg_error_recordotherkind/s2]", L"[msg_error_recordnottrusted/s2]", L"[msg_error_mystrunning/s]",
    L"[msg_error_reparsepoint/s2]",    L"[msg_error_runleft/s2]",
};

// A box that says nothing has been changed has the tree the run began with behind it.
inline std::vector<std::string> NothingChangedMeansUnchanged(const TreeState& before, const TreeState& after,
                                                             const std::wstring& messages) {
    const bool claimed = std::any_of(std::begin(kNothingChangedTexts), std::end(kNothingChangedTexts),
                                     [&](std::wstring_view text) { return messages.find(text) != std::wstring::npos; });
    if (!claimed) return {};
    std::vector<std::string> violations;
    for (const std::wstring& difference : StateDifferences(before, after))
        violations.push_back("a box says nothing changed, but " + FaultWorld::Narrow(difference));
    return violations;
}

// After a run without faults: no run record, and no name of a run's (".copying", ".kept",
// ".removing") that the start did not have, unless a box of that run names it.
inline std::vector<std::string> NoRunNamesLeftUnnamed(const InstallerFacts& facts, const TreeState& after,
                                                      const std::wstring& messages, const std::wstring& myst) {
    std::vector<std::string> violations;
    for (const auto& [path, bytes] : after.files) {
        if (facts.start.files.count(path)) continue;
        const std::wstring name = path.substr(path.rfind(L'/') + 1);
        const bool runName =
            name.find(L".copying") != std::wstring::npos || name.find(L".kept") != std::wstring::npos ||
            name.find(L".removing") != std::wstring::npos || name.rfind(L"pellarine-languages.run", 0) == 0;
        if (!runName) continue;
        std::wstring windowsPath = path;
        std::replace(windowsPath.begin(), windowsPath.end(), L'/', L'\\');
        if (messages.find(myst + L"\\" + windowsPath) == std::wstring::npos)
            violations.push_back(FaultWorld::Narrow(path) + " is left, and no box names it");
    }
    return violations;
}

// The tree after a run that followed the player's hands is the clean run's, with the player's
// files and the folders that hold them besides.
inline std::vector<std::string> OnlyThePlayersFilesDiffer(const TreeState& clean, const FileTree& players,
                                                          const TreeState& after) {
    TreeState expected = clean;
    for (const auto& [path, bytes] : players) {
        expected.files[path] = bytes;
        for (std::size_t slash = path.find(L'/'); slash != std::wstring::npos; slash = path.find(L'/', slash + 1))
            expected.folders.insert(path.substr(0, slash));
    }
    std::vector<std::string> violations;
    for (const std::wstring& difference : StateDifferences(expected, after))
        violations.push_back("after the player's hands the next run leaves " + FaultWorld::Narrow(difference));
    return violations;
}

}  // namespace installer_invariants

inline void ReportViolations(const std::vector<std::string>& violations) {
    for (const std::string& violation : violations) ADD_FAILURE() << violation;
}

}  // namespace pellarine::testing
