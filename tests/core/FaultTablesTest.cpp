// The fault tables on the host file system and the in-memory registry, under the sanitizers: every
// flow, every k, every fault mode. (The Windows tests run a part of them on the Win32 services.)
#ifndef _WIN32

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "host/HostFileSystem.h"
#include "host/MemoryRegistry.h"
#include "support/FaultTables.h"

namespace pellarine {
namespace {

using testing::FaultWorld;

// "add one language" -> "AddOneLanguage", for the names of the cases.
std::string CaseName(const std::string& text) {
    std::string name;
    bool upper = true;
    for (char ch : text) {
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            upper = true;
            continue;
        }
        name.push_back(upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch);
        upper = false;
    }
    return name;
}

class FaultTables : public ::testing::Test {
protected:
    host::HostFileSystem realFiles_;
    host::MemoryRegistry realRegistry_;
};

class MystSwitchFaultTable : public FaultTables, public ::testing::WithParamInterface<testing::SwitchStart> {};

TEST_P(MystSwitchFaultTable, ToEachLanguage) {
    FaultWorld world(realFiles_, realRegistry_);
    for (std::uint8_t chosen = 0; chosen < kLanguageCount; ++chosen) {
        testing::MystSwitchTable(world, GetParam(), chosen);
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(FromEveryStart, MystSwitchFaultTable, ::testing::ValuesIn(testing::SwitchStarts()),
                         [](const auto& info) { return CaseName(info.param.name); });

class InstallerFaultTable : public FaultTables, public ::testing::WithParamInterface<testing::InstallerFlow> {};

TEST_P(InstallerFaultTable, Flow) {
    FaultWorld world(realFiles_, realRegistry_);
    testing::InstallerTable(world, GetParam());
}

INSTANTIATE_TEST_SUITE_P(EveryFlow, InstallerFaultTable, ::testing::ValuesIn(testing::InstallerFlows()),
                         [](const auto& info) { return CaseName(info.param.name); });

// Each invariant of the installer's table is shown failing once on a tree that breaks it, and
// holding on one that does not, so that none of them passes whatever happens.
TEST(InstallerInvariantsCanFail, EachOneOnATreeThatBreaksIt) {
    namespace inv = testing::installer_invariants;
    using testing::DiscContent;
    testing::InstallerFacts facts;
    facts.installList = L"25";  // French and Dutch
    facts.removeList = L"0";    // German
    facts.start.folders = {L"data", L"data/english", L"data/xgerman", L"data/xfrench"};
    facts.start.files = {{L"data/english/sound.m4b", DiscContent(1, 1)},
                         {L"data/english/data.m4b", DiscContent(1, 2)},
                         {L"data/english/my settings.txt", "the player's"},
                         {L"data/xgerman/sound.m4b", DiscContent(0, 1)},
                         {L"data/xgerman/data.m4b", DiscContent(0, 2)},
                         {L"data/xfrench/data.m4b", "the player's own"}};
    facts.clean = facts.start;
    facts.clean.folders.erase(L"data/xgerman");
    facts.clean.folders.insert(L"data/xdutch");
    facts.clean.files.erase(L"data/xgerman/sound.m4b");
    facts.clean.files.erase(L"data/xgerman/data.m4b");
    for (std::size_t language : {std::size_t{2}, std::size_t{5}}) {
        const std::wstring folder = language == 2 ? L"data/xfrench/" : L"data/xdutch/";
        facts.clean.files[folder + L"sound.m4b"] = DiscContent(language, 1);
        facts.clean.files[folder + L"data.m4b"] = DiscContent(language, 2);
    }
    facts.cleanInstalled = {0, 1, 1, 0, 0, 1};
    const std::wstring myst = L"c:\\games\\myst";

    // Whole only with the discs' bytes.
    EXPECT_TRUE(inv::WholeOnlyWithDiscBytes(facts.clean).empty());
    testing::TreeState broken = facts.clean;
    broken.files[L"data/xfrench/data.m4b"] = "the player's own";
    EXPECT_FALSE(inv::WholeOnlyWithDiscBytes(broken).empty());

    // Start files kept: the player's own file lost, or one not on a list replaced.
    EXPECT_TRUE(inv::StartFilesKept(facts, facts.clean).empty());
    broken = facts.clean;
    broken.files.erase(L"data/english/my settings.txt");
    EXPECT_FALSE(inv::StartFilesKept(facts, broken).empty());
    broken = facts.clean;
    broken.files[L"data/english/data.m4b"] = DiscContent(2, 2);
    EXPECT_FALSE(inv::StartFilesKept(facts, broken).empty());

    // A success is the clean tree, folders included, and whatever it added starts.
    EXPECT_TRUE(inv::SucceededWhole(facts, facts.clean, facts.cleanInstalled).empty());
    broken = facts.clean;
    broken.folders.insert(L"data/xspanish");  // an empty folder of the run
    EXPECT_FALSE(inv::SucceededWhole(facts, broken, facts.cleanInstalled).empty());
    broken = facts.clean;
    broken.folders.insert(L"data/dutch");
    EXPECT_FALSE(inv::SucceededWhole(facts, broken, facts.cleanInstalled).empty());
    EXPECT_FALSE(inv::SucceededWhole(facts, facts.clean, facts.startInstalled).empty());

    // A failure leaves each language as it was or as a clean run leaves it, the additions all one way,
    // nothing else unless a box names it.
    EXPECT_TRUE(inv::FailedLeavesNothing(facts, facts.start, L"", myst).empty());
    broken = facts.start;
    broken.files[L"data/pellarine-languages.run"] = "a record";
    EXPECT_FALSE(inv::FailedLeavesNothing(facts, broken, L"", myst).empty());
    broken = facts.start;
    broken.files[L"data/xfrench/sound.m4b.copying"] = "half";
    EXPECT_FALSE(inv::FailedLeavesNothing(facts, broken, L"", myst).empty());
    EXPECT_TRUE(inv::FailedLeavesNothing(facts, broken, myst + L"\\data\\xfrench\\sound.m4b.copying", myst).empty());
    broken = facts.start;  // French added, Dutch not
    broken.files[L"data/xfrench/sound.m4b"] = DiscContent(2, 1);
    broken.files[L"data/xfrench/data.m4b"] = DiscContent(2, 2);
    EXPECT_FALSE(inv::FailedLeavesNothing(facts, broken, L"", myst).empty());

    // The player's files put there between runs are never moved, deleted or changed.
    const testing::FileTree players = {{L"data/xdutch/my readme.txt", "the player's"}};
    broken = facts.clean;
    broken.files.insert(players.begin(), players.end());
    EXPECT_TRUE(inv::PlayersFilesKept(players, broken).empty());
    EXPECT_FALSE(inv::PlayersFilesKept(players, facts.clean).empty());
    broken.files[L"data/xdutch/my readme.txt"] = "changed";
    EXPECT_FALSE(inv::PlayersFilesKept(players, broken).empty());

    // A box that says nothing changed has the start's tree behind it.
    EXPECT_TRUE(inv::NothingChangedMeansUnchanged(facts.start, facts.start, L"[msg_error_lookup/s2]").empty());
    EXPECT_TRUE(inv::NothingChangedMeansUnchanged(facts.start, facts.clean, L"[msg_error_copyfailed/s2]").empty());
    EXPECT_FALSE(inv::NothingChangedMeansUnchanged(facts.start, facts.clean, L"[msg_error_lookup/s2]").empty());

    // After a clean run no record and no name of a run's is left that no box names.
    EXPECT_TRUE(inv::NoRunNamesLeftUnnamed(facts, facts.clean, L"", myst).empty());
    for (const wchar_t* left : {L"data/pellarine-languages.run", L"data/xdutch/sound.m4b.copying2",
                                L"data/xfrench/data.m4b.kept", L"data/xgerman/sound.m4b.removing"}) {
        broken = facts.clean;
        broken.files[left] = "left";
        EXPECT_FALSE(inv::NoRunNamesLeftUnnamed(facts, broken, L"", myst).empty()) << testing::FaultWorld::Narrow(left);
        std::wstring named = myst + L"\\" + left;
        std::replace(named.begin(), named.end(), L'/', L'\\');
        EXPECT_TRUE(inv::NoRunNamesLeftUnnamed(facts, broken, named, myst).empty()) << testing::FaultWorld::Narrow(left);
    }

    // After the player's hands only their files, and the folders that hold them, differ.
    broken = facts.clean;
    broken.files.insert(players.begin(), players.end());
    EXPECT_TRUE(inv::OnlyThePlayersFilesDiffer(facts.clean, players, broken).empty());
    broken.folders.insert(L"data/xspanish");
    EXPECT_FALSE(inv::OnlyThePlayersFilesDiffer(facts.clean, players, broken).empty());
    EXPECT_FALSE(inv::OnlyThePlayersFilesDiffer(facts.clean, players, facts.clean).empty());

    // The folders with plain names stay as they were.
    testing::TestFolder root;
    root.MakeFolder(L"data\\english");
    EXPECT_TRUE(inv::SameFoldersEnabled(facts, root / L"data").empty());
    root.MakeFolder(L"data\\german");
    EXPECT_FALSE(inv::SameFoldersEnabled(facts, root / L"data").empty());
}

TEST_F(FaultTables, UruSwitch) {
    FaultWorld world(realFiles_, realRegistry_);
    testing::UruSwitchTable(world);
}

TEST_F(FaultTables, JournalExtraction) {
    FaultWorld world(realFiles_, realRegistry_);
    testing::JournalTable(world);
}

}  // namespace
}  // namespace pellarine

#endif
