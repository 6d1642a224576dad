#pragma once
// The installer's fault table: every operation of a run faulted, the recovery of a cut-off run
// faulted in the run that follows, and the invariants of InstallerInvariants.h checked after each.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "core/GameLaunch.h"
#include "core/LanguageInstaller.h"
#include "core/RunRecord.h"
#include "core/Startup.h"
#include "support/FaultWorld.h"
#include "support/InstallerInvariants.h"

namespace pellarine::testing {

namespace inv = installer_invariants;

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

// Puts the discs in their drives once: e: holds DVD 1, f: DVD 2; a disc that is out waits beside
// its drive.
inline void PlaceDisc(FaultWorld& world, wchar_t letter, int disc, bool in) {
    const std::wstring drive = world.DriveFolder(letter);
    std::error_code ignored;
    if (in && !std::filesystem::exists(host::ToHostPath(drive), ignored)) {
        for (std::size_t i = 0; i < kLanguageCount; ++i)
            world.root.MakeFile(drive.substr(world.root.path().size() + 1) + L"\\common\\data\\" + kLanguageFolders[i] +
                                    (disc == 1 ? L"\\sound.m4b" : L"\\data.m4b"),
                                DiscContent(i, disc));
    }
    if (!in) std::filesystem::remove_all(host::ToHostPath(drive), ignored);
}

// Whether a box is the one that says a language folder is kept because it holds the player's
// files, which is no failure while the folder does hold one of theirs (`players`: the start's, or
// ones put there between runs).
inline bool IsFolderKeptForPlayersFiles(const FaultWorld& world, const FileTree& players,
                                        const ScriptedMessageBoxes::Shown& box, const std::wstring& myst) {
    if (box.title != L"[msg_error_foldernotremoved/t]") return false;
    return std::any_of(players.begin(), players.end(), [&](const auto& file) {
        std::wstring path = file.first;
        std::replace(path.begin(), path.end(), L'/', L'\\');
        const std::wstring folder = path.substr(0, path.find(L'\\', path.find(L'\\') + 1));
        return !IsGameFile(path.substr(path.rfind(L'\\') + 1)) &&
               box.text.find(L"\"" + myst + L"\\" + folder + L"\"") != std::wstring::npos &&
               world.root.Exists(L"myst\\" + path);
    });
}

// One flow of the installer's table: its runs, and the checks after each.
class InstallerTableRun {
public:
    InstallerTableRun(FaultWorld& world, const InstallerFlow& flow)
        : world_(world), flow_(flow), myst_(world.root / L"myst") {
        PlaceDisc(world_, L'e', 1, flow_.dvd1);
        PlaceDisc(world_, L'f', 2, flow_.dvd2);
    }

    // The flow's start laid out afresh, and the window opened on the flow's ticks.
    void Arrange() {
        LayOutInstallerStart(world_, flow_.start);
        StartRun(flow_.ticked);
    }

    // One run under a fault; false when it was killed.
    bool RunWith(FaultMode mode, int k, const LanguageFlags& ticked) {
        StartRun(ticked);
        world_.plan.Start(mode, k);
        bool finished = true;
        try {
            outcome_ = ApplyLanguageSelection(view_);
        } catch (const ProcessKilled&) {
            finished = false;
        }
        world_.plan.Stop();
        return finished;
    }

    TreeState Now() const { return ReadTreeState(myst_); }

    // The boxes that report a failure.
    std::vector<ScriptedMessageBoxes::Shown> Failures() const {
        std::vector<ScriptedMessageBoxes::Shown> errors;
        FileTree players = facts_.start.files;
        players.insert(players_.begin(), players_.end());
        for (const auto& box : world_.Errors())
            if (!IsFolderKeptForPlayersFiles(world_, players, box, myst_)) errors.push_back(box);
        return errors;
    }

    // The start and a run without faults from it: what the invariants compare with.
    void LearnTheFlow() {
        Arrange();
        facts_.start = Now();
        facts_.startInstalled = *State().InstalledLanguages;
        const LanguagePlan planned = PlanLanguageChanges(flow_.ticked, facts_.startInstalled);
        facts_.installList = planned.installList;
        facts_.removeList = planned.removeList;
        for (std::size_t i = 0; i < kLanguageCount; ++i)
            if (facts_.start.folders.count(std::wstring(L"data/") + kLanguageFolders[i]) &&
                facts_.start.folders.count(std::wstring(L"data/x") + kLanguageFolders[i]))
                facts_.unstartableAtStart.insert(kLanguageFolders[i]);

        RunWith(FaultMode::None, 0, flow_.ticked);
        figures_.changes = world_.plan.changes();
        figures_.reads = world_.plan.reads();
        operations_ = world_.plan.operations();
        facts_.clean = Now();
        facts_.cleanInstalled = *State().InstalledLanguages;

        SCOPED_TRACE(std::string(flow_.name) + ", no fault");
        EXPECT_TRUE(Failures().empty()) << FaultWorld::Narrow(world_.AllMessageTexts());
        EXPECT_EQ(outcome_, PlanningOutcome::Finished);
        ReportViolations(inv::WholeOnlyWithDiscBytes(facts_.clean));
        ReportViolations(inv::StartFilesKept(facts_, facts_.clean));
        ReportViolations(inv::SucceededWhole(facts_, facts_.clean, facts_.cleanInstalled));
        ReportViolations(inv::SameFoldersEnabled(facts_, myst_ + L"\\data"));
        if (flow_.dvd2) {
            EXPECT_EQ(facts_.cleanInstalled, flow_.ticked) << "a clean run does what the ticks say";
        }
    }

    // What is true after any run, killed or not.
    TreeState CheckAlways() const {
        const TreeState after = Now();
        world_.ExpectClearMessages();
        ReportViolations(inv::WholeOnlyWithDiscBytes(after));
        ReportViolations(inv::StartFilesKept(facts_, after));
        ReportViolations(inv::SameFoldersEnabled(facts_, myst_ + L"\\data"));
        return after;
    }

    // A run without faults from wherever the last one left: it succeeds and leaves the clean tree,
    // with no record and no name of a run's left that no box names.
    void Heal() {
        SCOPED_TRACE("the next run, without faults");
        EXPECT_TRUE(RunWith(FaultMode::None, 0, flow_.ticked));
        EXPECT_TRUE(Failures().empty()) << "the next run fails: " << FaultWorld::Narrow(world_.AllMessageTexts());
        const TreeState after = Now();
        ReportViolations(inv::SucceededWhole(facts_, after, *State().InstalledLanguages));
        ReportViolations(inv::NoRunNamesLeftUnnamed(facts_, after, world_.AllMessageTexts(), myst_));
    }

    // After the crash at k, the player's own hands: a file of theirs, and a folder of theirs holding
    // one, in every folder of a language the run adds or removes; then, while the cut-off run's
    // record is there, a game start, which must leave the folders alone. The next run keeps all
    // of the player's files, and otherwise leaves what a clean run leaves.
    void PlayersHandsAfterCrash(int k) {
        SCOPED_TRACE("the player's hands after the crash");
        Arrange();
        RunWith(FaultMode::Crash, k, flow_.ticked);
        players_ = DropPlayersFiles();
        StartTheGameWhileARecordIsThere();
        EXPECT_TRUE(RunWith(FaultMode::None, 0, flow_.ticked));
        const TreeState after = Now();
        EXPECT_TRUE(Failures().empty()) << FaultWorld::Narrow(world_.AllMessageTexts());
        ReportViolations(inv::PlayersFilesKept(players_, after));
        ReportViolations(inv::NoRunNamesLeftUnnamed(facts_, after, world_.AllMessageTexts(), myst_));
        ReportViolations(inv::OnlyThePlayersFilesDiffer(facts_.clean, players_, after));
        EXPECT_EQ(*State().InstalledLanguages, facts_.cleanInstalled);
        players_.clear();
    }

    // After a crash the player unticks what was being added and ticks what was being removed: the
    // next run leaves each language as it was (a language whose addition was past its point of no
    // return is removed again, so only the file it replaced is gone).
    void ChangeOfMind() {
        SCOPED_TRACE("the next run goes back to the start's ticks");
        EXPECT_TRUE(RunWith(FaultMode::None, 0, facts_.startInstalled));
        EXPECT_TRUE(Failures().empty()) << FaultWorld::Narrow(world_.AllMessageTexts());
        EXPECT_EQ(*State().InstalledLanguages, facts_.startInstalled);
        const TreeState after = Now();
        for (std::size_t i = 0; i <= kNotALanguage; ++i) {
            const TreeState part = PartOf(after, i);
            TreeState start = PartOf(facts_.start, i);
            if (part == start) continue;
            WithoutGameFiles(start);
            if (i != kNotALanguage && facts_.OnInstall(i) && part == start) continue;
            for (const std::wstring& difference : StateDifferences(PartOf(facts_.start, i), part))
                ADD_FAILURE() << "after a change of mind: " << FaultWorld::Narrow(difference);
        }
    }

    // A crash at k, then the next run killed at each of its operations in turn, then healed.
    void CrashChains(int k) {
        RunWith(FaultMode::None, 0, flow_.ticked);
        const int next = world_.plan.changes();
        for (int k2 = 1; k2 <= next; ++k2) {
            SCOPED_TRACE("the next run killed after its operation " + std::to_string(k2));
            Arrange();
            RunWith(FaultMode::Crash, k, flow_.ticked);
            RunWith(FaultMode::Crash, k2, flow_.ticked);
            ++figures_.runs;
            CheckAlways();
            Heal();
            if (::testing::Test::HasFailure()) return;
        }
    }

    // A run that failed (not killed): one box for a single fault, and nothing left unnamed.
    void CheckFailedRun(FaultMode mode, const TreeState& after) {
        EXPECT_EQ(outcome_, PlanningOutcome::Finished);
        const std::size_t errors = Failures().size();
        if (errors == 0 && (mode != FaultMode::ReadFails || world_.messages.shown.empty())) {
            // The fault was one the run could pass over (a deletion that found nothing to do, a
            // read of the detection that refreshes the main window afterwards: a fresh one must
            // find what the run made).
            if (mode == FaultMode::ReadFails) DetectInstalledLanguages();
            ReportViolations(inv::SucceededWhole(facts_, after, *State().InstalledLanguages));
            return;
        }
        if (mode == FaultMode::FailOne) {
            EXPECT_EQ(errors, 1u) << FaultWorld::Narrow(world_.AllMessageTexts());
        } else if (mode == FaultMode::ReadFails) {
            EXPECT_LE(errors, 1u) << FaultWorld::Narrow(world_.AllMessageTexts());
        }
        // What a run past its point of no return could not clean up is named in its box.
        SCOPED_TRACE("the boxes: " + FaultWorld::Narrow(world_.AllMessageTexts()));
        ReportViolations(inv::FailedLeavesNothing(facts_, after, world_.AllMessageTexts(), myst_));
        ReportViolations(inv::NothingChangedMeansUnchanged(facts_.start, after, world_.AllMessageTexts()));
    }

    // Every operation (or read) of the clean run faulted in `mode`, each run checked and healed.
    void FaultEach(FaultMode mode, bool chains) {
        const int count = mode == FaultMode::ReadFails ? figures_.reads : figures_.changes;
        for (int k = 1; k <= count; ++k) {
            SCOPED_TRACE(
                std::string(flow_.name) + ", " + FaultModeName(mode) + ", k = " + std::to_string(k) + " of " +
                std::to_string(count) + ": " +
                (mode == FaultMode::ReadFails ? std::string("a read") : FaultWorld::Narrow(operations_[k - 1])));
            Arrange();
            const bool finished = RunWith(mode, k, flow_.ticked);
            ++figures_.runs;
            EXPECT_GE(world_.plan.Count(mode), k) << "the fault was never reached";
            const TreeState after = CheckAlways();
            if (mode == FaultMode::Crash) {
                EXPECT_FALSE(finished);
                if (chains && flow_.chains) CrashChains(k);
                if (chains) PlayersHandsAfterCrash(k);
                if (::testing::Test::HasFailure()) return;
                if (flow_.dvd2) {  // without the discs a language removed cannot come back
                    Arrange();
                    RunWith(FaultMode::Crash, k, flow_.ticked);
                    ChangeOfMind();
                }
                Arrange();
                RunWith(FaultMode::Crash, k, flow_.ticked);
            } else {
                EXPECT_TRUE(finished);
                CheckFailedRun(mode, after);
            }
            Heal();
            if (::testing::Test::HasFailure()) return;
        }
    }

    // Files of the player's in the folders of the languages the run changes, as they stand now.
    FileTree DropPlayersFiles() {
        FileTree players;
        const TreeState now = Now();
        for (std::size_t i = 0; i < kLanguageCount; ++i) {
            if (!facts_.OnInstall(i) && !facts_.OnRemove(i)) continue;
            for (const std::wstring& folder :
                 {std::wstring(L"data/") + kLanguageFolders[i], std::wstring(L"data/x") + kLanguageFolders[i]}) {
                if (!now.folders.count(folder)) continue;
                for (const std::wstring& file : {folder + L"/my readme.txt", folder + L"/my screenshots/shot1.jpg"}) {
                    players[file] = "the player's own " + FaultWorld::Narrow(file);
                    std::wstring relative = L"myst\\" + file;
                    std::replace(relative.begin(), relative.end(), L'/', L'\\');
                    world_.root.MakeFile(relative, players[file]);
                }
            }
        }
        return players;
    }

    // A Myst IV start in English while a run record is left: refused, with the folders as they were.
    void StartTheGameWhileARecordIsThere() {
        const std::wstring data = myst_ + L"\\data";
        if (!world_.root.Exists(std::wstring(L"myst\\data\\") + kRunRecordName) &&
            !world_.root.Exists(std::wstring(L"myst\\data\\") + kRunRecordUpdateName))
            return;
        const std::set<std::wstring> entries = DataEntries(data);
        const TreeState before = Now();
        world_.messages.shown.clear();
        world_.window = TableWindow{};
        EXPECT_EQ(RunMystWithLanguage(1, world_.window), LaunchOutcome::Refused);
        EXPECT_TRUE(world_.launcher.started.empty());
        ReportViolations(inv::NothingChangedMeansUnchanged(before, Now(), world_.AllMessageTexts()));
        EXPECT_EQ(DataEntries(data), entries);
    }

    const FlowFigures& figures() const { return figures_; }
    const InstallerFacts& facts() const { return facts_; }

private:
    void StartRun(const LanguageFlags& ticked) {
        DetectInstalledLanguages();  // as the window does when it opens
        world_.messages.shown.clear();
        world_.messages.script.clear();
        view_.ticked = ticked;
    }

    FaultWorld& world_;
    const InstallerFlow& flow_;
    const std::wstring myst_;
    RecordingView view_;
    InstallerFacts facts_;
    FlowFigures figures_;
    std::vector<std::wstring> operations_;
    PlanningOutcome outcome_ = PlanningOutcome::Finished;
    FileTree players_;  // the player's files put there between runs
};

// The installer's table. Every changing operation of a run fails alone, fails with all after it,
// or is the last before the process dies, and every read fails alone; the recovery of a cut-off
// run is part of the run that follows, so it is faulted as well: after each crash the next run is
// killed at each of its operations in turn, then a clean run must heal all of it. After a crash the
// player may also change their mind: the next run goes back to the ticks of the start.
inline FlowFigures InstallerTable(FaultWorld& world, const InstallerFlow& flow,
                                  std::span<const FaultMode> modes = kAllFaultModesAndReads, bool chains = true) {
    InstallerTableRun table(world, flow);
    table.LearnTheFlow();
    for (FaultMode mode : modes) {
        table.FaultEach(mode, chains);
        if (::testing::Test::HasFailure()) return table.figures();
    }
    std::printf("[fault table] installer: %s: N = %d changing operations, %d reads, %d faulty runs\n", flow.name,
                table.figures().changes, table.figures().reads, table.figures().runs);
    return table.figures();
}

}  // namespace pellarine::testing
