#pragma once
// The fault tables of the two language switches: Myst IV's (folders renamed, the registry value
// written) from every start to every language, and Uru's (the registry value).

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "core/GameLaunch.h"
#include "core/RegistryKeys.h"
#include "support/FaultWorld.h"
#include "support/FolderTrees.h"
#include "support/MystLayout.h"

namespace pellarine::testing {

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
        EXPECT_TRUE(world.registry.WriteValue(Hive::LocalMachine, kMystKey, kMystLanguageValue,
                                              RegistryValue::OfText(before), kRegString));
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
    return world.RunTable(std::string("Myst IV switch from ") + start.name + " to " +
                              FaultWorld::Narrow(kLanguageFolders[chosen]),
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
        EXPECT_TRUE(world.registry.WriteValue(Hive::LocalMachine, kUruKey, kUruLanguageValue,
                                              RegistryValue::OfText(L"fr"), kRegString));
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

}  // namespace pellarine::testing
