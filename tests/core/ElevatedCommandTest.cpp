// The elevated part's command lines: each one the window writes is taken back as it was meant, and
// nothing else is taken at all.

#include <gtest/gtest.h>

#include "core/CommandLine.h"
#include "core/ElevatedCommand.h"
#include "core/Languages.h"

namespace pellarine {
namespace {

const std::wstring kMyst = L"C:\\Program Files (x86)\\Ubisoft\\Myst IV - Revelation";

std::vector<ElevatedCommand> EveryCommand() {
    std::vector<ElevatedCommand> commands = {{ElevatedTask::Installer, 0}};
    for (std::uint8_t i = 0; i < kLanguageCount; ++i) {
        commands.push_back({ElevatedTask::MystSwitch, i});
        commands.push_back({ElevatedTask::MystLanguage, i});
        if (i < kUruLanguageCount) commands.push_back({ElevatedTask::UruLanguage, i});
    }
    return commands;
}

// Through the command line and back, the way Windows hands it to the started program.
TEST(ElevatedCommand, EveryCommandTheWindowWritesIsTakenAsItWasMeant) {
    for (const ElevatedCommand& command : EveryCommand()) {
        const std::vector<std::wstring> arguments = SplitArguments(JoinArguments(ElevatedArguments(command, kMyst)));
        EXPECT_TRUE(AsksForElevatedPart(arguments));
        EXPECT_EQ(ParseElevatedCommand(arguments, kMyst), command) << ::testing::PrintToString(arguments);
    }
    EXPECT_EQ(ElevatedArguments({ElevatedTask::MystSwitch, 4}, kMyst),
              (std::vector<std::wstring>{L"/elevated", L"mystswitch", L"italian", kMyst}));
    EXPECT_EQ(ElevatedArguments({ElevatedTask::UruLanguage, 2}, kMyst),
              (std::vector<std::wstring>{L"/elevated", L"urulanguage", L"fr"}));
}

TEST(ElevatedCommand, AnythingElseIsNoCommand) {
    using Arguments = std::vector<std::wstring>;
    const struct {
        const char* what;
        Arguments arguments;
    } refused[] = {
        {"nothing", {}},
        {"no task", {L"/elevated"}},
        {"not the elevated part", {L"mystswitch", L"german", kMyst}},
        {"another switch word", {L"/Elevated", L"mystlanguage", L"german"}},
        {"an unknown task", {L"/elevated", L"format", L"c:"}},
        {"a task in capitals", {L"/elevated", L"MystLanguage", L"german"}},
        {"a language not in the table", {L"/elevated", L"mystlanguage", L"klingon"}},
        {"a language in capitals", {L"/elevated", L"mystlanguage", L"German"}},
        {"a language's code where its name belongs", {L"/elevated", L"mystlanguage", L"de"}},
        {"a language Uru does not have", {L"/elevated", L"urulanguage", L"es"}},
        {"Uru's language by its long name", {L"/elevated", L"urulanguage", L"german"}},
        {"no language", {L"/elevated", L"mystlanguage"}},
        {"another folder than the registry's", {L"/elevated", L"mystswitch", L"german", L"C:\\Windows\\System32"}},
        {"the folder in other letters", {L"/elevated", L"installer", L"c:\\program files (x86)\\ubisoft\\myst iv - revelation"}},
        {"the folder with a separator more", {L"/elevated", L"installer", kMyst + L"\\"}},
        {"no folder", {L"/elevated", L"mystswitch", L"german"}},
        {"a folder where none belongs", {L"/elevated", L"mystlanguage", L"german", kMyst}},
        {"an argument more", {L"/elevated", L"urulanguage", L"de", L"now"}},
        {"an empty argument more", {L"/elevated", L"installer", kMyst, L""}},
        {"two tasks", {L"/elevated", L"mystlanguage", L"german", L"mystlanguage", L"english"}},
    };
    for (const auto& c : refused) EXPECT_EQ(ParseElevatedCommand(c.arguments, kMyst), std::nullopt) << c.what;
    EXPECT_EQ(ParseElevatedCommand({L"/elevated", L"installer", L""}, L""), std::nullopt)
        << "no game folder in the registry: no folder matches";
}

}  // namespace
}  // namespace pellarine
