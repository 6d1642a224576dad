#pragma once
// Fault tables: each flow that changes the games' folders (or writes journal pages) is run once to
// count its changing operations, N, and then once for every k from 1 to N in each fault mode of
// FaultInjection.h. After each run the invariants are checked on what is left, and a next run
// without faults, started from there, must succeed and heal the state.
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

#include "core/GameLaunch.h"
#include "core/JournalReader.h"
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
#include "support/ForwardingFileSystem.h"
#include "support/KeyEchoLanguage.h"
#include "support/MystLayout.h"
#include "support/SavegameBuilder.h"
#include "support/ScriptedMessageBoxes.h"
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
class TableLauncher final : public Launcher {
public:
    std::wstring CurrentFolder() override { return L"c:\\pellarine"; }
    Status SetCurrentFolder(const std::wstring&) override { return Status::Ok(); }
    Status StartProgram(const std::wstring& executable, WindowShowValue) override {
        started = executable;
        return Status::Ok();
    }
    void EndProgram() override { ended = true; }
    std::wstring started;
    bool ended = false;
};

class NoGameRunning final : public ProcessList {
public:
    std::optional<std::vector<RunningProcess>> Snapshot() override { return std::vector<RunningProcess>{}; }
    bool SameFile(const std::wstring& first, const std::wstring& second) override { return first == second; }
};

class TableView final : public InstallerWindowView {
public:
    void SetStatus(const std::wstring&) override {}
    bool IsLanguageTicked(std::size_t index) const override { return ticked[index]; }
    LanguageFlags ticked{};
};

// A 100-unit bar that nobody looks at.
class NoSurface final : public ProgressSurface {
public:
    double ScaleWidth() const override { return 100; }
    double ScaleHeight() const override { return 10; }
    OleColor ResolveSystemColor(std::uint32_t) const override { return 0; }
    void Clear() override {}
    void HorizontalLine(int, int, int, OleColor) override {}
    void FilledBox(int, int, int, int, OleColor) override {}
};

// What one flow's table did: its N, its reads, and how many runs it made.
struct FlowFigures {
    int changes = 0;
    int reads = 0;
    int runs = 0;
};

inline constexpr FaultMode kAllFaultModes[] = {FaultMode::FailOne, FaultMode::FailFromThere, FaultMode::Crash};

// The services of the tables, installed while the object lives: the real file system and registry
// behind the fault-injecting ones, drive letters mapped into the test folder, message boxes
// answered from a script, a launcher that starts nothing. Every text is its key in brackets.
class FaultWorld {
public:
    FaultWorld(FileSystem& realFiles, Registry& realRegistry, std::wstring scratchKey = {})
        : drives_(realFiles, root.path()), files(drives_, plan), registry(realRegistry, plan, std::move(scratchKey)) {
        saved_ = CurrentServices();
        host::InstallHostServices();
        Services& services = CurrentServices();
        services.files = &files;
        services.registry = &registry;
        services.messages = &messages;
        services.launcher = &launcher;
        services.processList = &processes_;
        services.diskSpace = &space_;
        UseKeyEchoLanguage(kBracketedKeys);
        State() = SharedState{};
        for (std::size_t i = 0; i < kLanguageCount; ++i) State().LanguageCodes[i] = kLanguageCodes[i];
        State().MystFolder = root / L"myst";
        ProgressInit(bar_, 0, 0, 0, 7, 0, 0, 0, 0);
    }
    ~FaultWorld() {
        ProgressRelease(bar_);
        CurrentServices() = saved_;
        State() = SharedState{};
        UseLanguageTable({});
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
        for (int k = 1; k <= figures.changes; ++k) {
            for (FaultMode mode : modes) {
                SCOPED_TRACE(flow + ", " + FaultModeName(mode) + ", k = " + std::to_string(k) + " of " +
                             std::to_string(figures.changes) + ": " + Narrow(operations[k - 1]));
                arrange();
                plan.Start(mode, k);
                try {
                    run();
                } catch (const ProcessKilled&) {
                }
                plan.Stop();
                ++figures.runs;
                EXPECT_GE(plan.changes(), k) << "the fault was never reached";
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

    TestFolder root;
    FaultPlan plan;

private:
    MappedDrives drives_;

public:
    FaultyFileSystem files;
    FaultyRegistry registry;
    ScriptedMessageBoxes messages;
    TableLauncher launcher;
    TableWindow window;

private:
    Services saved_;
    NoGameRunning processes_;
    FakeDiskSpace space_;
    NoSurface bar_;
};

// ---- The Myst IV language switch ------------------------------------------------------------------

struct SwitchStart {
    const char* name;
    std::array<LanguageFolders, 6> languages;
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
    for (const wchar_t* name : kMystLanguages)
        if (folder == std::wstring(L"x") + name) return name;
    return folder;
}

// The language folders (or files in their place) that carry the plain name.
inline std::set<std::wstring> PlainNamed(const std::wstring& dataFolder) {
    std::set<std::wstring> plain;
    for (const wchar_t* name : kMystLanguages) {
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

inline FlowFigures MystSwitchTable(FaultWorld& world, const SwitchStart& start, std::uint8_t chosen,
                                   std::span<const FaultMode> modes = kAllFaultModes) {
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
        for (std::size_t i = 0; i < 6; ++i) {
            if (start.languages[i] == LanguageFolders::Absent) continue;
            ++expected;
            const bool plain = start.languages[i] != LanguageFolders::Disabled;
            const std::wstring wanted = data + L"\\" + (plain ? L"" : L"x") + kMystLanguages[i];
            const std::wstring other = data + L"\\" + (plain ? L"x" : L"") + kMystLanguages[i];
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
        world.launcher = TableLauncher{};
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

    const auto check = [&](FaultMode mode, int) {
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
        EXPECT_NE(outcome, LaunchOutcome::Started);
        EXPECT_FALSE(world.window.hidden) << "the window must come back";
        EXPECT_TRUE(world.launcher.started.empty());
        EXPECT_EQ(registered(), before);
        const auto errors = world.Errors();
        ASSERT_FALSE(errors.empty());
        EXPECT_TRUE(errors[0].title == L"[msg_error_renamefolder/t]" ||
                    errors[0].title == L"[msg_error_savelanguage/t]")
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
        EXPECT_EQ(registered(), kMystLanguages[chosen]);
        EXPECT_TRUE(world.messages.shown.empty()) << FaultWorld::Narrow(world.AllMessageTexts());
    };
    return world.RunTable(
        std::string("Myst IV switch from ") + start.name + " to " + FaultWorld::Narrow(kMystLanguages[chosen]),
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
        world.launcher = TableLauncher{};
    };
    LaunchOutcome outcome = LaunchOutcome::Started;
    const auto run = [&] { outcome = RunUruWithLanguage(1, UruFolderChoice::Uru, world.window); };
    const auto check = [&](FaultMode mode, int) {
        world.ExpectClearMessages();
        if (mode == FaultMode::None) {
            EXPECT_EQ(outcome, LaunchOutcome::Started);
            EXPECT_EQ(registered(), L"en");
            return;
        }
        if (mode == FaultMode::Crash) return;
        EXPECT_EQ(outcome, LaunchOutcome::RegistryFailed);
        EXPECT_FALSE(world.window.hidden);
        EXPECT_TRUE(world.launcher.started.empty());
        EXPECT_EQ(registered(), L"fr");
        ASSERT_EQ(world.Errors().size(), 1u);
        EXPECT_EQ(world.Errors()[0].title, L"[msg_error_savelanguage/t]");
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
    static const std::array<std::array<std::string, 2>, 6> contents = [] {
        std::array<std::array<std::string, 2>, 6> all;
        for (std::size_t i = 0; i < 6; ++i) {
            for (int d = 1; d <= 2; ++d) {
                std::string bytes = (d == 1 ? "sound of " : "data of ") + FaultWorld::Narrow(kMystLanguages[i]);
                if (i == 5 && d == 1) {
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

struct InstallerFlow {
    const char* name;
    LanguageFlags ticked;
    bool dvd1, dvd2;  // which discs are in a drive; a missing one is answered with Cancel
};

inline void PrintTo(const InstallerFlow& flow, std::ostream* out) { *out << flow.name; }

// Installed before each run: English (enabled) and German (disabled). French is not installed but
// its disabled folder holds a data.m4b of the player's own and a file of notes; English's folder
// holds a file of the player's too.
inline std::vector<InstallerFlow> InstallerFlows() {
    return {
        {"add one language", {1, 1, 1, 0, 0, 0}, true, true},
        {"add two languages", {1, 1, 1, 0, 0, 1}, true, true},
        {"remove one language", {0, 1, 0, 0, 0, 0}, true, true},
        {"add and remove in one run", {0, 1, 1, 1, 0, 0}, true, true},
        {"Cancel at DVD 1", {0, 1, 1, 1, 0, 0}, false, false},
        {"Cancel at DVD 2", {0, 1, 1, 1, 0, 0}, true, false},
    };
}

inline bool IsGameFile(const std::wstring& name) { return name == L"sound.m4b" || name == L"data.m4b"; }
inline bool IsLeftover(const std::wstring& name) {
    const auto endsWith = [&](const wchar_t* end) {
        const std::wstring tail = end;
        return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    return endsWith(L".copying") || endsWith(L".removing");
}

inline FlowFigures InstallerTable(FaultWorld& world, const InstallerFlow& flow,
                                  std::span<const FaultMode> modes = kAllFaultModes) {
    const std::wstring myst = world.root / L"myst";
    // The discs, once: e: holds DVD 1, f: DVD 2; a disc that is out waits beside its drive.
    const auto placeDisc = [&](wchar_t letter, int disc, bool in) {
        const std::wstring drive = world.DriveFolder(letter);
        std::error_code ignored;
        if (in && !std::filesystem::exists(host::ToHostPath(drive), ignored)) {
            for (std::size_t i = 0; i < 6; ++i)
                world.root.MakeFile(drive.substr(world.root.path().size() + 1) + L"\\common\\data\\" +
                                        kMystLanguages[i] + (disc == 1 ? L"\\sound.m4b" : L"\\data.m4b"),
                                    DiscContent(i, disc));
        }
        if (!in) std::filesystem::remove_all(host::ToHostPath(drive), ignored);
    };
    placeDisc(L'e', 1, flow.dvd1);
    placeDisc(L'f', 2, flow.dvd2);

    TableView view;
    view.ticked = flow.ticked;
    const auto startRun = [&] {
        DetectInstalledLanguages();  // as the window does when it opens
        world.messages.shown.clear();
        world.messages.script.clear();
    };
    const auto arrange = [&] {
        world.FreshFolder(L"myst\\data");
        for (std::size_t i : {std::size_t{1}, std::size_t{0}}) {
            const std::wstring folder = std::wstring(L"myst\\data\\") + (i == 1 ? L"" : L"x") + kMystLanguages[i];
            world.root.MakeFile(folder + L"\\sound.m4b", DiscContent(i, 1));
            world.root.MakeFile(folder + L"\\data.m4b", DiscContent(i, 2));
        }
        world.root.MakeFile(L"myst\\data\\english\\my settings.txt", "the player's");
        world.root.MakeFile(L"myst\\data\\xfrench\\data.m4b", "the player's own copy of French data");
        world.root.MakeFile(L"myst\\data\\xfrench\\notes.txt", "the player's notes");
        startRun();
    };
    PlanningOutcome outcome = PlanningOutcome::Finished;
    const auto run = [&] { outcome = ApplyLanguageSelection(view); };

    arrange();
    const FileTree start = ReadTree(myst);
    const LanguagePlan planned = PlanLanguageChanges(flow.ticked, *State().InstalledLanguages);
    const auto onList = [](const std::wstring& list, std::size_t language) {
        return list.find(static_cast<wchar_t>(L'0' + language)) != std::wstring::npos;
    };
    const auto languageIndex = [](const std::wstring& name) {
        for (std::size_t i = 0; i < 6; ++i)
            if (name == kMystLanguages[i]) return i;
        return std::size_t{6};
    };
    FileTree clean;
    LanguageFlags cleanLanguages{};

    const auto check = [&](FaultMode mode, int) {
        world.ExpectClearMessages();
        const FileTree after = ReadTree(myst);
        const std::wstring messages = world.AllMessageTexts();
        // Every folder of a language that holds both files holds the DVDs' bytes.
        for (std::size_t i = 0; i < 6; ++i) {
            for (const std::wstring& folder :
                 {std::wstring(L"data/") + kMystLanguages[i], std::wstring(L"data/x") + kMystLanguages[i]}) {
                const auto sound = after.find(folder + L"/sound.m4b");
                const auto data = after.find(folder + L"/data.m4b");
                if (sound == after.end() || data == after.end()) continue;
                EXPECT_TRUE(sound->second == DiscContent(i, 1) && data->second == DiscContent(i, 2))
                    << FaultWorld::Narrow(folder) << " is taken for a language but is not the DVDs'";
            }
        }
        // Files that were there: kept, or replaced whole by the DVD's, or removed as asked.
        for (const auto& [path, bytes] : start) {
            const std::size_t slash = path.rfind(L'/');
            const std::wstring name = path.substr(slash + 1);
            const std::size_t language = languageIndex(LanguageOfEntry(path));
            const bool xFolder = path.compare(5, 1, L"x") == 0;
            const auto found = after.find(path);
            if (IsGameFile(name) && language < 6 && onList(planned.removeList, language)) {
                const auto aside = after.find(path + L".removing");
                EXPECT_TRUE((found == after.end() || found->second == bytes) &&
                            (aside == after.end() || aside->second == bytes))
                    << FaultWorld::Narrow(path);
                continue;
            }
            if (IsGameFile(name) && language < 6 && xFolder && onList(planned.installList, language) &&
                found != after.end() && found->second == DiscContent(language, name == L"sound.m4b" ? 1 : 2))
                continue;
            EXPECT_TRUE(found != after.end() && found->second == bytes)
                << FaultWorld::Narrow(path) << " was lost or changed";
        }
        // New files: the DVDs' copies, and left-overs only where the run was killed or a message
        // names them.
        for (const auto& [path, bytes] : after) {
            if (start.count(path)) continue;
            const std::wstring name = path.substr(path.rfind(L'/') + 1);
            const std::size_t language = languageIndex(LanguageOfEntry(path));
            if (IsGameFile(name) && language < 6 && onList(planned.installList, language)) {
                EXPECT_EQ(bytes, DiscContent(language, name == L"sound.m4b" ? 1 : 2))
                    << FaultWorld::Narrow(path) << " is not a whole copy";
                continue;
            }
            if (IsLeftover(name)) {
                if (mode == FaultMode::Crash) continue;
                if (name.size() > 9 && name.substr(name.size() - 9) == L".removing" &&
                    start.count(path.substr(0, path.size() - 9)))
                    continue;  // checked with the removed files above
                std::wstring windowsPath = path;
                std::replace(windowsPath.begin(), windowsPath.end(), L'/', L'\\');
                EXPECT_NE(messages.find(myst + L"\\" + windowsPath), std::wstring::npos)
                    << FaultWorld::Narrow(path) << " is left over and no message names it";
                continue;
            }
            ADD_FAILURE() << FaultWorld::Narrow(path) << " was not there before";
        }
        EXPECT_EQ(PlainNamed(myst + L"\\data"), (std::set<std::wstring>{L"english"}));
        if (mode == FaultMode::Crash) return;
        EXPECT_EQ(outcome, PlanningOutcome::Finished);
        const std::size_t errors = world.Errors().size();
        if (mode == FaultMode::None) {
            EXPECT_EQ(errors, 0u) << FaultWorld::Narrow(messages);
            clean = after;
            cleanLanguages = *State().InstalledLanguages;
        } else if (mode == FaultMode::FailOne) {
            EXPECT_EQ(errors, 1u) << FaultWorld::Narrow(messages);
        } else {
            EXPECT_GE(errors, 1u);
        }
    };
    const auto heal = [&] {
        startRun();
        EXPECT_EQ(ApplyLanguageSelection(view), PlanningOutcome::Finished);
        EXPECT_TRUE(world.Errors().empty()) << "the next run fails: " << FaultWorld::Narrow(world.AllMessageTexts());
        const std::vector<std::wstring> differences = TreeDifferences(clean, ReadTree(myst));
        EXPECT_TRUE(differences.empty()) << "the next run leaves: " << FaultWorld::Narrow(differences.front());
        EXPECT_EQ(*State().InstalledLanguages, cleanLanguages);
    };
    return world.RunTable(std::string("installer: ") + flow.name, arrange, run, check, heal, modes);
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
