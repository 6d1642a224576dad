#pragma once
// The journal extraction's fault table: a partial page file never stays unnamed.

#include <optional>
#include <span>
#include <string>

#include "core/ExtractCommand.h"
#include "support/FaultWorld.h"
#include "support/SavegameBuilder.h"

namespace pellarine::testing {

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
