#pragma once
// Fault tables: each flow that changes the games' folders (or writes journal pages) is run once to
// count its changing operations, N, and its reads, and then once for every k in each fault mode of
// FaultInjection.h. After each run the invariants are checked on what is left, and a next run
// without faults, started from there, must succeed and heal the state. The installer's table goes
// further (see InstallerTable): its recovery is faulted too, and its invariants compare folders.
//
// Invariants:
//   - every Myst IV language is whole (both files, byte for byte the DVD's) where it is detected;
//   - every file that existed before the run keeps its bytes, unless the run replaced a game file
//     whole or removed a language it was asked to remove; a player's own files always stay;
//   - no more language folders carry their plain name than before (at most one), unless a message
//     says which folders are left renamed;
//   - a failure shows exactly one clear message (or the documented pair), and the window is usable;
//   - the next run succeeds and leaves what a run without faults leaves.
//
// The same tables run natively on the host file system and under Wine on the Win32 one.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/ExtractCommand.h"
#include "core/GameLaunch.h"
#include "core/LanguageFile.h"
#include "core/LanguageInstaller.h"
#include "core/ProgressBar.h"
#include "core/RegistryKeys.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "host/HostFileSystem.h"
#include "host/HostServices.h"
#include "support/FakeDiskSpace.h"
#include "support/FaultInjection.h"
#include "support/InstallerDoubles.h"
#include "support/ForwardingFileSystem.h"
#include "support/KeyEchoLanguage.h"
#include "support/MystLayout.h"
#include "support/SavegameBuilder.h"
#include "support/ScopedGlobals.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/StartRecorder.h"
#include "support/TestFolder.h"

namespace pellarine::testing {

// A folder tree as it stands: each file by its path below the root ("data/xgerman/sound.m4b") with
// its content.
using FileTree = std::map<std::wstring, std::string>;

inline FileTree ReadTree(const std::wstring& folder) {
    namespace fs = std::filesystem;
    FileTree tree;
    const fs::path base = host::ToHostPath(folder);
    std::error_code error;
    if (!fs::exists(base, error)) return tree;
    for (auto it = fs::recursive_directory_iterator(base, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error)) {
        if (!it->is_regular_file()) continue;
        std::wstring relative = it->path().lexically_relative(base).generic_wstring();
        std::string bytes(static_cast<std::size_t>(it->file_size(error)), '\0');
        std::ifstream(it->path(), std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        tree[relative] = std::move(bytes);
    }
    return tree;
}

inline std::vector<std::wstring> TreeDifferences(const FileTree& expected, const FileTree& actual) {
    std::vector<std::wstring> differences;
    for (const auto& [path, bytes] : expected) {
        const auto found = actual.find(path);
        if (found == actual.end())
            differences.push_back(L"missing " + path);
        else if (found->second != bytes)
            differences.push_back(L"changed " + path);
    }
    for (const auto& [path, bytes] : actual)
        if (!expected.count(path)) differences.push_back(L"extra " + path);
    return differences;
}

// The main window as a game start sees it.
class TableWindow final : public LaunchWindow {
public:
    void Hide() override { hidden = true; }
    void Show() override { hidden = false; }
    bool hidden = false;
};

// Starts nothing: records that a start was asked for.
// What one flow's table did: its N, its reads, and how many runs it made.
struct FlowFigures {
    int changes = 0;
    int reads = 0;
    int runs = 0;
};

inline constexpr FaultMode kAllFaultModes[] = {FaultMode::FailOne, FaultMode::FailFromThere, FaultMode::Crash};
// The modes of the flows whose decisions rest on listings: a failed read is one more fault.
inline constexpr FaultMode kAllFaultModesAndReads[] = {FaultMode::FailOne, FaultMode::FailFromThere, FaultMode::Crash,
                                                       FaultMode::ReadFails};

// The services of the tables, installed while the object lives: the real file system and registry
// behind the fault-injecting ones, drive letters mapped into the test folder, message boxes
// answered from a script, a launcher that starts nothing. Every text is its key in brackets.
class FaultWorld {
public:
    FaultWorld(FileSystem& realFiles, Registry& realRegistry, std::wstring scratchKey = {})
        : drives_(realFiles, root.path()), files(drives_, plan), registry(realRegistry, plan, std::move(scratchKey)) {
        host::InstallHostServices();
        Services& services = CurrentServices();
        services.files = &files;
        services.registry = &registry;
        services.messages = &messages;
        services.launcher = &launcher;
        services.processList = &processes_;
        services.diskSpace = &space_;
        UseKeyEchoLanguage(kBracketedKeys);
        for (std::size_t i = 0; i < kLanguageCount; ++i) State().LanguageCodes[i] = kMystLanguages[i].code;
        State().MystFolder = root / L"myst";
    }
    FaultWorld(const FaultWorld&) = delete;
    FaultWorld& operator=(const FaultWorld&) = delete;

    // Runs `arrange`, then `run` once without a fault, then for each k and mode. `check` gets the
    // mode and k after each run (FaultMode::None for the first), `heal` is called after each faulty
    // run to take the next run and check its result.
    FlowFigures RunTable(const std::string& flow, const std::function<void()>& arrange,
                         const std::function<void()>& run, const std::function<void(FaultMode, int)>& check,
                         const std::function<void()>& heal, std::span<const FaultMode> modes = kAllFaultModes) {
        FlowFigures figures;
        arrange();
        plan.Start(FaultMode::None, 0);
        run();
        plan.Stop();
        figures.changes = plan.changes();
        figures.reads = plan.reads();
        const std::vector<std::wstring> operations = plan.operations();
        {
            SCOPED_TRACE(flow + ", no fault");
            check(FaultMode::None, 0);
        }
        for (int k = 1; k <= std::max(figures.changes, figures.reads); ++k) {
            for (FaultMode mode : modes) {
                if (k > (mode == FaultMode::ReadFails ? figures.reads : figures.changes)) continue;
                SCOPED_TRACE(flow + ", " + FaultModeName(mode) + ", k = " + std::to_string(k) + " of " +
                             std::to_string(mode == FaultMode::ReadFails ? figures.reads : figures.changes) + ": " +
                             (mode == FaultMode::ReadFails ? std::string("a read") : Narrow(operations[k - 1])));
                arrange();
                plan.Start(mode, k);
                try {
                    run();
                } catch (const ProcessKilled&) {
                }
                plan.Stop();
                ++figures.runs;
                EXPECT_GE(plan.Count(mode), k) << "the fault was never reached";
                check(mode, k);
                heal();
                if (::testing::Test::HasFatalFailure()) return figures;
            }
        }
        std::printf("[fault table] %s: N = %d changing operations, %d reads, %d faulty runs\n", flow.c_str(),
                    figures.changes, figures.reads, figures.runs);
        return figures;
    }

    // The messages shown with the error icon.
    std::vector<ScriptedMessageBoxes::Shown> Errors() const {
        std::vector<ScriptedMessageBoxes::Shown> errors;
        for (const auto& box : messages.shown)
            if (box.icon == MessageIcon::Error) errors.push_back(box);
        return errors;
    }
    std::wstring AllMessageTexts() const {
        std::wstring all;
        for (const auto& box : messages.shown) all += box.title + L"\n" + box.text + L"\n";
        return all;
    }
    // Every box has a title and a text of the language file: no key is missing.
    void ExpectClearMessages() const {
        for (const auto& box : messages.shown) {
            EXPECT_EQ(box.text.find(kMissingText), std::wstring::npos) << Narrow(box.text);
            EXPECT_EQ(box.title.find(kMissingText), std::wstring::npos) << Narrow(box.title);
            EXPECT_FALSE(box.text.empty());
        }
    }

    static std::string Narrow(const std::wstring& text) {
        std::string narrow;
        for (wchar_t ch : text) narrow.push_back(ch < 128 ? static_cast<char>(ch) : '?');
        return narrow;
    }

    // Makes or empties a folder of the test folder (not counted).
    void FreshFolder(const std::wstring& relative) const {
        std::error_code ignored;
        std::filesystem::remove_all(host::ToHostPath(root / relative), ignored);
        root.MakeFolder(relative);
    }
    std::wstring DriveFolder(wchar_t letter) const { return drives_.DriveFolder(letter); }

private:
    ScopedGlobals globals_;  // first: the globals are put back once everything else has gone

public:
    TestFolder root;
    FaultPlan plan;

private:
    MappedDrives drives_;

public:
    FaultyFileSystem files;
    FaultyRegistry registry;
    ScriptedMessageBoxes messages;
    StartRecorder launcher;
    TableWindow window;

private:
    FakeProcessList processes_;
    FakeDiskSpace space_;
    FractionSurface bar_;
    ProgressBinding binding_{bar_, {.middleHeight = 7}};
};

// ---- The Myst IV language switch ------------------------------------------------------------------

struct SwitchStart {
    const char* name;
    std::array<LanguageFolders, kLanguageCount> languages;  // a language left out: Absent
};

inline void PrintTo(const SwitchStart& start, std::ostream* out) { *out << start.name; }

// Start states: the usual one (one language enabled, the rest disabled) with the enabled one before
// and after every choice, each language in every state by the cyclic rows, every folder enabled, and
// a plain file where a folder would be.
inline std::vector<SwitchStart> SwitchStarts() {
    using F = LanguageFolders;
    return {
        {"english enabled, others disabled",
         {F::Disabled, F::Enabled, F::Disabled, F::Disabled, F::Disabled, F::Disabled}},
        {"dutch enabled, others disabled",
         {F::Disabled, F::Disabled, F::Disabled, F::Disabled, F::Disabled, F::Enabled}},
        {"all disabled", {F::Disabled, F::Disabled, F::Disabled, F::Disabled, F::Disabled, F::Disabled}},
        {"all enabled", {F::Enabled, F::Enabled, F::Enabled, F::Enabled, F::Enabled, F::Enabled}},
        {"mixed 1", {F::Enabled, F::Disabled, F::Absent, F::Enabled, F::Disabled, F::Absent}},
        {"mixed 2", {F::Disabled, F::Absent, F::Enabled, F::Disabled, F::Absent, F::Enabled}},
        {"mixed 3", {F::Absent, F::Enabled, F::Disabled, F::Absent, F::Enabled, F::Disabled}},
        {"a file where a folder would be",
         {F::EnabledFile, F::Disabled, F::Enabled, F::Disabled, F::Absent, F::Disabled}},
    };
}

// "german" for both "data/german/x" and "data/xgerman/x"; the first folder piece for anything else.
inline std::wstring LanguageOfEntry(const std::wstring& path) {
    const std::size_t start = path.find(L'/') + 1;
    const std::size_t end = path.find(L'/', start);
    std::wstring folder = path.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
    for (const wchar_t* name : kLanguageFolders)
        if (folder == std::wstring(L"x") + name) return name;
    return folder;
}

// The language folders (or files in their place) that carry the plain name.
inline std::set<std::wstring> PlainNamed(const std::wstring& dataFolder) {
    std::set<std::wstring> plain;
    for (const wchar_t* name : kLanguageFolders) {
        std::error_code ignored;
        if (std::filesystem::exists(host::ToHostPath(dataFolder + L"\\" + name), ignored)) plain.insert(name);
    }
    return plain;
}

// Every entry name of the data folder, folders with a slash.
inline std::set<std::wstring> DataEntries(const std::wstring& dataFolder) {
    std::set<std::wstring> entries;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(host::ToHostPath(dataFolder), ignored))
        entries.insert(entry.path().filename().wstring() + (entry.is_directory() ? L"/" : L""));
    return entries;
}

// Files of a Myst IV folder keyed by their language rather than their folder's name ("german|
// sound.m4b" for "data/xgerman/sound.m4b", "german|" for a file "data/german"), so that renames do
// not count.
inline std::multiset<std::pair<std::wstring, std::string>> FilesByLanguage(const FileTree& tree) {
    std::multiset<std::pair<std::wstring, std::string>> files;
    for (const auto& [path, bytes] : tree) {
        const std::size_t folderEnd = path.find(L'/', 5);
        files.insert(
            {LanguageOfEntry(path) + L"|" + (folderEnd == std::wstring::npos ? L"" : path.substr(folderEnd + 1)),
             bytes});
    }
    return files;
}

// Whether the fault of this run hit the removal of the player's virtual copy of the game's value
// (core/VirtualStore.h), a start's last change.
inline bool IsVirtualCopyRemoval(const FaultWorld& world, FaultMode mode, int k) {
    return mode != FaultMode::ReadFails && world.plan.Operation(k).rfind(L"registry delete", 0) == 0;
}

inline FlowFigures MystSwitchTable(FaultWorld& world, const SwitchStart& start, std::uint8_t chosen,
                                   std::span<const FaultMode> modes = kAllFaultModesAndReads) {
    const std::wstring myst = world.root / L"myst";
    const std::wstring data = myst + L"\\data";
    const std::wstring before = L"english";
    const auto registered = [&] {
        return world.registry
            .ReadValue(Hive::LocalMachine, kMystKey, kMystLanguageValue, RegistryValue::OfText(L"<none>"))
            .AsText();
    };
    // A run only renames, so the start comes back by renaming each language's entry back, or, when
    // that is not enough, by laying the folder out afresh.
    bool laidOut = false;  // by this table, not an earlier one
    const auto renameBack = [&] {
        namespace fs = std::filesystem;
        std::error_code error;
        if (!laidOut) return false;
        std::size_t expected = 0;
        for (std::size_t i = 0; i < kLanguageCount; ++i) {
            if (start.languages[i] == LanguageFolders::Absent) continue;
            ++expected;
            const bool plain = start.languages[i] != LanguageFolders::Disabled;
            const std::wstring wanted = data + L"\\" + (plain ? L"" : L"x") + kLanguageFolders[i];
            const std::wstring other = data + L"\\" + (plain ? L"x" : L"") + kLanguageFolders[i];
            if (fs::exists(host::ToHostPath(wanted), error)) continue;
            if (!fs::exists(host::ToHostPath(other), error)) return false;
            fs::rename(host::ToHostPath(other), host::ToHostPath(wanted), error);
            if (error) return false;
        }
        return DataEntries(data).size() == expected;
    };
    const auto arrange = [&] {
        world.messages.shown.clear();
        world.window = TableWindow{};
        world.launcher = StartRecorder{};
        world.registry.WriteValue(Hive::LocalMachine, kMystKey, kMystLanguageValue, RegistryValue::OfText(before),
                                  kRegString);
        if (renameBack()) return;
        laidOut = true;
        world.FreshFolder(L"myst\\data");
        MystLayout(world.root, L"myst\\data").Arrange(start.languages);
    };
    LaunchOutcome outcome = LaunchOutcome::Started;
    const auto run = [&] { outcome = RunMystWithLanguage(chosen, world.window); };

    arrange();
    const FileTree startFiles = ReadTree(myst);
    const std::set<std::wstring> startEntries = DataEntries(data);
    const std::size_t startPlain = PlainNamed(data).size();
    std::set<std::wstring> cleanEntries;

    const auto check = [&](FaultMode mode, int k) {
        world.ExpectClearMessages();
        const std::set<std::wstring> entries = DataEntries(data);
        EXPECT_TRUE(FilesByLanguage(ReadTree(myst)) == FilesByLanguage(startFiles)) << "a language's files changed";
        // A second box names the folders left renamed when taking the switch back fails too.
        const bool leftRenamedNamed = mode == FaultMode::FailFromThere && world.Errors().size() == 2;
        if (!leftRenamedNamed) {
            EXPECT_LE(PlainNamed(data).size(), std::max<std::size_t>(1, startPlain))
                << "more folders enabled than before";
        }
        if (mode == FaultMode::None) {
            ASSERT_EQ(outcome, LaunchOutcome::Started);
            EXPECT_TRUE(world.messages.shown.empty());
            cleanEntries = entries;
            return;
        }
        if (mode == FaultMode::Crash) return;
        if (mode == FaultMode::ReadFails && outcome == LaunchOutcome::Started) {
            // A read whose answer decides nothing (the value is written whatever it held before):
            // the start went through, and leaves what a clean one leaves.
            EXPECT_EQ(entries, cleanEntries);
            EXPECT_EQ(registered(), kLanguageFolders[chosen]);
            EXPECT_TRUE(world.messages.shown.empty()) << FaultWorld::Narrow(world.AllMessageTexts());
            return;
        }
        EXPECT_NE(outcome, LaunchOutcome::Started);
        EXPECT_FALSE(world.window.hidden) << "the window must come back";
        EXPECT_TRUE(world.launcher.started.empty());
        if (IsVirtualCopyRemoval(world, mode, k)) {
            // The last step: the switch is made and the language set, but the game would read the
            // player's own copy of the value, so it is not started.
            EXPECT_EQ(outcome, LaunchOutcome::VirtualCopyFailed);
            EXPECT_EQ(registered(), kLanguageFolders[chosen]);
            ASSERT_EQ(world.Errors().size(), 1u) << FaultWorld::Narrow(world.AllMessageTexts());
            EXPECT_EQ(world.Errors()[0].title, L"[msg_error_virtualcopy/t]");
            return;
        }
        EXPECT_EQ(registered(), before);
        const auto errors = world.Errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_TRUE(errors[0].title == L"[msg_error_renamefolder/t]" ||
                    errors[0].title == L"[msg_error_savelanguage/t]" ||
                    (mode == FaultMode::ReadFails && errors[0].title == L"[msg_error_lookup/t]"))
            << FaultWorld::Narrow(errors[0].title);
        if (entries == startEntries) {
            // Everything was put back: one message, which says so.
            EXPECT_EQ(errors.size(), 1u) << FaultWorld::Narrow(world.AllMessageTexts());
        } else {
            // The documented pair: the failure, then the folders left renamed, each named.
            EXPECT_EQ(mode, FaultMode::FailFromThere) << "a single fault must be taken back whole";
            ASSERT_EQ(errors.size(), 2u) << FaultWorld::Narrow(world.AllMessageTexts());
            EXPECT_EQ(errors[1].title, L"[msg_error_restorefolder/t]");
            EXPECT_EQ(errors[0].text.find(L"/s2]"), std::wstring::npos)
                << "the first message must not say that everything was put back: "
                << FaultWorld::Narrow(errors[0].text);
            for (const std::wstring& entry : entries) {
                if (startEntries.count(entry)) continue;
                const std::wstring name = entry.substr(0, entry.size() - (entry.back() == L'/' ? 1 : 0));
                EXPECT_NE(errors[1].text.find(data + L"\\" + name), std::wstring::npos)
                    << FaultWorld::Narrow(name) << " is left renamed but not named";
            }
        }
    };
    const auto heal = [&] {
        world.messages.shown.clear();
        world.window = TableWindow{};
        EXPECT_EQ(RunMystWithLanguage(chosen, world.window), LaunchOutcome::Started) << "the next start fails";
        EXPECT_EQ(DataEntries(data), cleanEntries) << "the next start leaves other folders";
        EXPECT_EQ(registered(), kLanguageFolders[chosen]);
        EXPECT_TRUE(world.messages.shown.empty()) << FaultWorld::Narrow(world.AllMessageTexts());
    };
    return world.RunTable(
        std::string("Myst IV switch from ") + start.name + " to " + FaultWorld::Narrow(kLanguageFolders[chosen]),
        arrange, run, check, heal, modes);
}

// ---- The Uru switch ------------------------------------------------------------------------------

inline FlowFigures UruSwitchTable(FaultWorld& world) {
    const auto registered = [&] {
        return world.registry
            .ReadValue(Hive::LocalMachine, kUruKey, kUruLanguageValue, RegistryValue::OfText(L"<none>"))
            .AsText();
    };
    State().UruFolder = world.root / L"uru";
    const auto arrange = [&] {
        world.registry.WriteValue(Hive::LocalMachine, kUruKey, kUruLanguageValue, RegistryValue::OfText(L"fr"),
                                  kRegString);
        world.messages.shown.clear();
        world.window = TableWindow{};
        world.launcher = StartRecorder{};
    };
    LaunchOutcome outcome = LaunchOutcome::Started;
    const auto run = [&] { outcome = RunUruWithLanguage(1, UruFolderChoice::Uru, world.window); };
    const auto check = [&](FaultMode mode, int k) {
        world.ExpectClearMessages();
        if (mode == FaultMode::None) {
            EXPECT_EQ(outcome, LaunchOutcome::Started);
            EXPECT_EQ(registered(), L"en");
            return;
        }
        if (mode == FaultMode::Crash) return;
        const bool virtualCopy = IsVirtualCopyRemoval(world, mode, k);
        EXPECT_EQ(outcome, virtualCopy ? LaunchOutcome::VirtualCopyFailed : LaunchOutcome::RegistryFailed);
        EXPECT_FALSE(world.window.hidden);
        EXPECT_TRUE(world.launcher.started.empty());
        EXPECT_EQ(registered(), virtualCopy ? L"en" : L"fr") << "the language stays set only when the copy stays";
        ASSERT_EQ(world.Errors().size(), 1u);
        EXPECT_EQ(world.Errors()[0].title, virtualCopy ? L"[msg_error_virtualcopy/t]" : L"[msg_error_savelanguage/t]");
    };
    const auto heal = [&] {
        world.messages.shown.clear();
        EXPECT_EQ(RunUruWithLanguage(1, UruFolderChoice::Uru, world.window), LaunchOutcome::Started);
        EXPECT_EQ(registered(), L"en");
    };
    return world.RunTable("Uru switch", arrange, run, check, heal);
}

// ---- The language installer ----------------------------------------------------------------------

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

inline bool IsGameFile(const std::wstring& name) { return name == L"sound.m4b" || name == L"data.m4b"; }

// A folder tree as it stands: its files with their bytes and its folders, by their paths below
// the root ("data/xgerman/sound.m4b", "data/xgerman").
struct TreeState {
    FileTree files;
    std::set<std::wstring> folders;
    bool operator==(const TreeState&) const = default;
};

inline TreeState ReadTreeState(const std::wstring& folder) {
    namespace fs = std::filesystem;
    TreeState state{ReadTree(folder), {}};
    const fs::path base = host::ToHostPath(folder);
    std::error_code error;
    if (!fs::exists(base, error)) return state;
    for (auto it = fs::recursive_directory_iterator(base, error); !error && it != fs::recursive_directory_iterator();
         it.increment(error))
        if (it->is_directory()) state.folders.insert(it->path().lexically_relative(base).generic_wstring());
    return state;
}

// What LanguageOfPath gives for a path outside every language folder: one past the languages, so
// that the indices up to it and with it stand for every part of a tree.
inline constexpr std::size_t kNotALanguage = kLanguageCount;

// The index of the language whose folder (enabled or disabled) holds `path`, or kNotALanguage for
// anything else (the data folder itself, the run record).
inline std::size_t LanguageOfPath(const std::wstring& path) {
    if (path.rfind(L"data/", 0) != 0) return kNotALanguage;
    const std::wstring language = LanguageOfEntry(path);
    const std::wstring folder = path.substr(5, path.find(L'/', 5) == std::wstring::npos ? std::wstring::npos
                                                                                        : path.find(L'/', 5) - 5);
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        if (language == kLanguageFolders[i] && (folder == language || folder == L"x" + language)) return i;
    return kNotALanguage;
}

// The part of a tree that belongs to language `index` (kNotALanguage: the part outside every
// language folder).
inline TreeState PartOf(const TreeState& tree, std::size_t index) {
    TreeState part;
    for (const auto& [path, bytes] : tree.files)
        if (LanguageOfPath(path) == index) part.files[path] = bytes;
    for (const std::wstring& folder : tree.folders)
        if (LanguageOfPath(folder) == index) part.folders.insert(folder);
    return part;
}

// Every path in which two trees differ.
inline std::vector<std::wstring> StateDifferences(const TreeState& expected, const TreeState& actual) {
    std::vector<std::wstring> differences = TreeDifferences(expected.files, actual.files);
    for (const std::wstring& folder : expected.folders)
        if (!actual.folders.count(folder)) differences.push_back(L"missing folder " + folder);
    for (const std::wstring& folder : actual.folders)
        if (!expected.folders.count(folder)) differences.push_back(L"extra folder " + folder);
    return differences;
}

inline void WithoutGameFiles(TreeState& part) {
    std::erase_if(part.files, [](const auto& entry) { return IsGameFile(entry.first.substr(entry.first.rfind(L'/') + 1)); });
}

// What the invariants of the installer know about one flow: its start, what a run without faults
// leaves, and its lists.
struct InstallerFacts {
    TreeState start, clean;
    std::wstring installList, removeList;
    LanguageFlags startInstalled{}, cleanInstalled{};
    std::set<std::wstring> unstartableAtStart;  // languages there under both names before the run
    bool OnInstall(std::size_t i) const { return installList.find(static_cast<wchar_t>(L'0' + i)) != std::wstring::npos; }
    bool OnRemove(std::size_t i) const { return removeList.find(static_cast<wchar_t>(L'0' + i)) != std::wstring::npos; }
};

// The invariants. Each gives its violations, so that a test can show it able to fail.
namespace installer_invariants {

// A folder that holds both game files of a language holds the discs' bytes.
inline std::vector<std::string> WholeOnlyWithDiscBytes(const TreeState& after) {
    std::vector<std::string> violations;
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        for (const std::wstring& folder : {std::wstring(L"data/") + kLanguageFolders[i], std::wstring(L"data/x") + kLanguageFolders[i]}) {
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
            if (facts.OnRemove(language) && (found == after.files.end() || keptUnder(path, L".removing", bytes))) continue;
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
        if (plain && disabled) violations.push_back(FaultWorld::Narrow(name) + " is there under both names: it cannot start");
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
        const std::vector<std::wstring>& nearest = fromStart.size() <= fromClean.size() || i == kNotALanguage ? fromStart : fromClean;
        for (const std::wstring& difference : nearest) {
            const bool record = difference.find(kRunRecordName) != std::wstring::npos;
            if (!named(difference) && !(record && (someNamed || boxNamesRunFile)))
                violations.push_back("a failed run leaves " + FaultWorld::Narrow(difference));
        }
    }
    if (installAsStart > 0 && installAsClean > 0) violations.push_back("some languages of the run were added, others not");
    return violations;
}

}  // namespace installer_invariants

inline void ReportViolations(const std::vector<std::string>& violations) {
    for (const std::string& violation : violations) ADD_FAILURE() << violation;
}

// Lays out a start of the installer tables in <root>\myst\data.
inline void LayOutInstallerStart(FaultWorld& world, InstallerStart start) {
    world.FreshFolder(L"myst\\data");
    const auto whole = [&](std::size_t i, const wchar_t* prefix) {
        const std::wstring folder = std::wstring(L"myst\\data\\") + prefix + kLanguageFolders[i];
        world.root.MakeFile(folder + L"\\sound.m4b", DiscContent(i, 1));
        world.root.MakeFile(folder + L"\\data.m4b", DiscContent(i, 2));
    };
    whole(1, L"");
    whole(0, L"x");
    world.root.MakeFile(L"myst\\data\\english\\my settings.txt", "the player's");
    world.root.MakeFile(L"myst\\data\\xfrench\\data.m4b", "the player's own copy of French data");
    world.root.MakeFile(L"myst\\data\\xfrench\\notes.txt", "the player's notes");
    if (start == InstallerStart::Usual) return;
    world.root.MakeFile(L"myst\\data\\xgerman\\notes.txt", "the player's German notes");
    world.root.MakeFile(L"myst\\data\\spanish\\sound.m4b", "the player's old Spanish sound");
    world.root.MakeFile(L"myst\\data\\spanish\\notes.txt", "the player's Spanish notes");
    whole(4, L"");
    whole(4, L"x");
    world.root.MakeFile(L"myst\\data\\italian\\notes.txt", "the player's Italian notes");
    world.root.MakeFile(L"myst\\data\\xitalian\\notes.txt", "the player's other Italian notes");
    world.root.MakeFile(L"myst\\data\\xdutch\\notes.txt", "the player's Dutch notes");
}

// The installer's table. Every changing operation of a run fails alone, fails with all after it,
// or is the last before the process dies, and every read fails alone; the recovery of a cut-off
// run is part of the run that follows, so it is faulted as well: after each crash the next run is
// killed at each of its operations in turn, then a clean run must heal all of it. After a crash the
// player may also change their mind: the next run goes back to the ticks of the start.
inline FlowFigures InstallerTable(FaultWorld& world, const InstallerFlow& flow,
                                  std::span<const FaultMode> modes = kAllFaultModesAndReads, bool chains = true) {
    const std::wstring myst = world.root / L"myst";
    // The discs, once: e: holds DVD 1, f: DVD 2; a disc that is out waits beside its drive.
    const auto placeDisc = [&](wchar_t letter, int disc, bool in) {
        const std::wstring drive = world.DriveFolder(letter);
        std::error_code ignored;
        if (in && !std::filesystem::exists(host::ToHostPath(drive), ignored)) {
            for (std::size_t i = 0; i < kLanguageCount; ++i)
                world.root.MakeFile(drive.substr(world.root.path().size() + 1) + L"\\common\\data\\" +
                                        kLanguageFolders[i] + (disc == 1 ? L"\\sound.m4b" : L"\\data.m4b"),
                                    DiscContent(i, disc));
        }
        if (!in) std::filesystem::remove_all(host::ToHostPath(drive), ignored);
    };
    placeDisc(L'e', 1, flow.dvd1);
    placeDisc(L'f', 2, flow.dvd2);

    RecordingView view;
    InstallerFacts facts;
    const auto startRun = [&](const LanguageFlags& ticked) {
        DetectInstalledLanguages();  // as the window does when it opens
        world.messages.shown.clear();
        world.messages.script.clear();
        view.ticked = ticked;
    };
    const auto arrange = [&] {
        LayOutInstallerStart(world, flow.start);
        startRun(flow.ticked);
    };
    PlanningOutcome outcome = PlanningOutcome::Finished;
    // One run under a fault; false when it was killed.
    const auto runWith = [&](FaultMode mode, int k, const LanguageFlags& ticked) {
        startRun(ticked);
        world.plan.Start(mode, k);
        bool finished = true;
        try {
            outcome = ApplyLanguageSelection(view);
        } catch (const ProcessKilled&) {
            finished = false;
        }
        world.plan.Stop();
        return finished;
    };
    const auto now = [&] { return ReadTreeState(myst); };
    // The boxes that report a failure. A language folder that keeps the player's files when its
    // language is removed is said in a box too, which is no failure while the folder does hold one.
    const auto failures = [&] {
        std::vector<ScriptedMessageBoxes::Shown> errors;
        for (const auto& box : world.Errors()) {
            const bool keptFolder = box.title == L"[msg_error_foldernotremoved/t]" &&
                                    std::any_of(facts.start.files.begin(), facts.start.files.end(), [&](const auto& file) {
                                        std::wstring path = file.first;
                                        std::replace(path.begin(), path.end(), L'/', L'\\');
                                        return !IsGameFile(path.substr(path.rfind(L'\\') + 1)) &&
                                               box.text.find(L"\"" + myst + L"\\" + path.substr(0, path.rfind(L'\\')) + L"\"") !=
                                                   std::wstring::npos &&
                                               world.root.Exists(L"myst\\" + path);
                                    });
            if (!keptFolder) errors.push_back(box);
        }
        return errors;
    };
    namespace inv = installer_invariants;

    arrange();
    facts.start = now();
    facts.startInstalled = *State().InstalledLanguages;
    const LanguagePlan planned = PlanLanguageChanges(flow.ticked, facts.startInstalled);
    facts.installList = planned.installList;
    facts.removeList = planned.removeList;
    for (std::size_t i = 0; i < kLanguageCount; ++i)
        if (facts.start.folders.count(std::wstring(L"data/") + kLanguageFolders[i]) &&
            facts.start.folders.count(std::wstring(L"data/x") + kLanguageFolders[i]))
            facts.unstartableAtStart.insert(kLanguageFolders[i]);

    FlowFigures figures;
    runWith(FaultMode::None, 0, flow.ticked);
    figures.changes = world.plan.changes();
    figures.reads = world.plan.reads();
    const std::vector<std::wstring> operations = world.plan.operations();
    facts.clean = now();
    facts.cleanInstalled = *State().InstalledLanguages;
    {
        SCOPED_TRACE(std::string(flow.name) + ", no fault");
        EXPECT_TRUE(failures().empty()) << FaultWorld::Narrow(world.AllMessageTexts());
        EXPECT_EQ(outcome, PlanningOutcome::Finished);
        ReportViolations(inv::WholeOnlyWithDiscBytes(facts.clean));
        ReportViolations(inv::StartFilesKept(facts, facts.clean));
        ReportViolations(inv::SucceededWhole(facts, facts.clean, facts.cleanInstalled));
        ReportViolations(inv::SameFoldersEnabled(facts, myst + L"\\data"));
        if (flow.dvd2) {
            EXPECT_EQ(facts.cleanInstalled, flow.ticked) << "a clean run does what the ticks say";
        }
    }

    // What is true after any run, killed or not.
    const auto checkAlways = [&] {
        const TreeState after = now();
        world.ExpectClearMessages();
        ReportViolations(inv::WholeOnlyWithDiscBytes(after));
        ReportViolations(inv::StartFilesKept(facts, after));
        ReportViolations(inv::SameFoldersEnabled(facts, myst + L"\\data"));
        return after;
    };
    // A run without faults from wherever the last one left: it succeeds and leaves the clean tree.
    const auto heal = [&] {
        SCOPED_TRACE("the next run, without faults");
        EXPECT_TRUE(runWith(FaultMode::None, 0, flow.ticked));
        EXPECT_TRUE(failures().empty()) << "the next run fails: " << FaultWorld::Narrow(world.AllMessageTexts());
        ReportViolations(inv::SucceededWhole(facts, now(), *State().InstalledLanguages));
    };
    // After a crash the player unticks what was being added and ticks what was being removed: the
    // next run leaves each language as it was (a language whose addition was past its point of no
    // return is removed again, so only the file it replaced is gone).
    const auto changeOfMind = [&] {
        SCOPED_TRACE("the next run goes back to the start's ticks");
        EXPECT_TRUE(runWith(FaultMode::None, 0, facts.startInstalled));
        EXPECT_TRUE(failures().empty()) << FaultWorld::Narrow(world.AllMessageTexts());
        EXPECT_EQ(*State().InstalledLanguages, facts.startInstalled);
        const TreeState after = now();
        for (std::size_t i = 0; i <= kNotALanguage; ++i) {
            const TreeState part = PartOf(after, i);
            TreeState start = PartOf(facts.start, i);
            if (part == start) continue;
            WithoutGameFiles(start);
            if (i != kNotALanguage && facts.OnInstall(i) && part == start) continue;
            for (const std::wstring& difference : StateDifferences(PartOf(facts.start, i), part))
                ADD_FAILURE() << "after a change of mind: " << FaultWorld::Narrow(difference);
        }
    };

    for (FaultMode mode : modes) {
        const int count = mode == FaultMode::ReadFails ? figures.reads : figures.changes;
        for (int k = 1; k <= count; ++k) {
            SCOPED_TRACE(std::string(flow.name) + ", " + FaultModeName(mode) + ", k = " + std::to_string(k) + " of " +
                         std::to_string(count) + ": " +
                         (mode == FaultMode::ReadFails ? std::string("a read") : FaultWorld::Narrow(operations[k - 1])));
            arrange();
            const bool finished = runWith(mode, k, flow.ticked);
            ++figures.runs;
            EXPECT_GE(world.plan.Count(mode), k) << "the fault was never reached";
            const TreeState after = checkAlways();
            if (mode == FaultMode::Crash) {
                EXPECT_FALSE(finished);
                if (chains && flow.chains) {
                    // Killed again at each operation of the next run, then healed.
                    runWith(FaultMode::None, 0, flow.ticked);
                    const int next = world.plan.changes();
                    for (int k2 = 1; k2 <= next; ++k2) {
                        SCOPED_TRACE("the next run killed after its operation " + std::to_string(k2));
                        arrange();
                        runWith(FaultMode::Crash, k, flow.ticked);
                        runWith(FaultMode::Crash, k2, flow.ticked);
                        ++figures.runs;
                        checkAlways();
                        heal();
                        if (::testing::Test::HasFailure()) return figures;
                    }
                }
                if (flow.dvd2) {  // without the discs a language removed cannot come back
                    arrange();
                    runWith(FaultMode::Crash, k, flow.ticked);
                    changeOfMind();
                }
                arrange();
                runWith(FaultMode::Crash, k, flow.ticked);
                heal();
                if (::testing::Test::HasFailure()) return figures;
                continue;
            }
            EXPECT_TRUE(finished);
            EXPECT_EQ(outcome, PlanningOutcome::Finished);
            const std::size_t errors = failures().size();
            if (errors == 0 && (mode != FaultMode::ReadFails || world.messages.shown.empty())) {
                // The fault was one the run could pass over (a deletion that found nothing to do,
                // a read of the detection that refreshes the main window afterwards: a fresh one
                // must find what the run made).
                if (mode == FaultMode::ReadFails) DetectInstalledLanguages();
                ReportViolations(inv::SucceededWhole(facts, after, *State().InstalledLanguages));
            } else {
                if (mode == FaultMode::FailOne) {
                    EXPECT_EQ(errors, 1u) << FaultWorld::Narrow(world.AllMessageTexts());
                } else if (mode == FaultMode::ReadFails) {
                    EXPECT_LE(errors, 1u) << FaultWorld::Narrow(world.AllMessageTexts());
                }
                // What a run past its point of no return could not clean up is named in its box.
                SCOPED_TRACE("the boxes: " + FaultWorld::Narrow(world.AllMessageTexts()));
                ReportViolations(inv::FailedLeavesNothing(facts, after, world.AllMessageTexts(), myst));
            }
            heal();
            if (::testing::Test::HasFailure()) return figures;
        }
    }
    std::printf("[fault table] installer: %s: N = %d changing operations, %d reads, %d faulty runs\n", flow.name,
                figures.changes, figures.reads, figures.runs);
    return figures;
}

// ---- The journal extraction ----------------------------------------------------------------------

inline FlowFigures JournalTable(FaultWorld& world, std::span<const FaultMode> modes = kAllFaultModes) {
    std::string picture(3000, '\0');
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = static_cast<char>(i * 7);
    const std::string savegame = SavegameBuilder()
                                     .Page(u"one\nline", picture)
                                     .Page(u"two", std::nullopt)
                                     .Page(std::nullopt, "jpeg")
                                     .End()
                                     .bytes();
    world.root.MakeFile(L"in\\game.m4s", savegame);
    const JournalPatterns patterns{ParseFileNamePattern(L"image<3>.jpg").pattern,
                                   ParseFileNamePattern(L"page<3>.txt").pattern};
    const auto arrange = [&] {
        world.FreshFolder(L"out");
        world.root.MakeFile(L"out\\notes.txt", "the player's");
        world.messages.shown.clear();
    };
    JournalOutcome outcome;
    const auto run = [&] {
        outcome = ExtractJournal(world.root / L"in\\game.m4s", world.root / L"out", patterns, nullptr);
    };
    FileTree clean;
    const auto check = [&](FaultMode mode, int) {
        world.ExpectClearMessages();
        EXPECT_EQ(world.root.ReadFile(L"in\\game.m4s"), savegame);
        const FileTree after = ReadTree(world.root / L"out");
        EXPECT_EQ(after.count(L"notes.txt") ? after.at(L"notes.txt") : "", "the player's");
        if (mode == FaultMode::None) {
            clean = after;
            EXPECT_EQ(clean.size(), 5u);  // notes, two texts, two pictures
            return;
        }
        if (mode == FaultMode::Crash) return;
        // A partial page file goes again; only when that fails too may it stay, as the file the
        // message names.
        for (const auto& [path, bytes] : after) {
            if (mode == FaultMode::FailFromThere && world.root / (L"out\\" + path) == outcome.path) continue;
            EXPECT_EQ(bytes, clean.at(path)) << FaultWorld::Narrow(path) << " is a partial page file";
        }
        EXPECT_EQ(outcome.result, JournalResult::CannotWritePageFile);
        ASSERT_EQ(world.Errors().size(), 1u);
        EXPECT_EQ(world.messages.shown.size(), 1u);
    };
    const auto heal = [&] {
        world.messages.shown.clear();
        run();
        EXPECT_EQ(outcome.result, JournalResult::Extracted);
        EXPECT_TRUE(TreeDifferences(clean, ReadTree(world.root / L"out")).empty());
    };
    return world.RunTable("journal extraction", arrange, run, check, heal, modes);
}

}  // namespace pellarine::testing
