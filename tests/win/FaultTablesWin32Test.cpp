// A part of the fault tables on the Win32 file system and the real registry (in a scratch key), so
// that the failures, renames, replaces and deletions the tables rely on behave the same on Windows.
// The whole tables run natively under the sanitizers (tests/core/FaultTablesTest.cpp).
#include <gtest/gtest.h>

#include "platform/Win32FileSystem.h"
#include "platform/Win32Registry.h"
#include "support/FaultTables.h"
#include "support/GameKeys.h"

namespace pellarine {
namespace {

using testing::FaultWorld;

constexpr wchar_t kScratchKey[] = L"Software\\PellarineTests\\FaultTables";

class Win32FaultTables : public ::testing::Test {
protected:
    void SetUp() override { testing::DeleteKeyTree(L"Software\\PellarineTests"); }
    void TearDown() override { testing::DeleteKeyTree(L"Software\\PellarineTests"); }
    win32::Win32FileSystem realFiles_;
    win32::Win32Registry realRegistry_;
};

TEST_F(Win32FaultTables, MystSwitch) {
    FaultWorld world(realFiles_, realRegistry_, kScratchKey);
    const std::vector<testing::SwitchStart> starts = testing::SwitchStarts();
    testing::MystSwitchTable(world, starts[0], 0);  // english enabled, others disabled, to german
    testing::MystSwitchTable(world, starts[0], 5);  // ... to dutch
    testing::MystSwitchTable(world, starts[4], 1);  // mixed, to english
}

TEST_F(Win32FaultTables, UruSwitch) {
    FaultWorld world(realFiles_, realRegistry_, kScratchKey);
    testing::UruSwitchTable(world);
}

TEST_F(Win32FaultTables, Installer) {
    for (const testing::InstallerFlow& flow : testing::InstallerFlows()) {
        const std::string name = flow.name;
        if (name != "add and remove in one run" && name != "crowded: add two, remove one" && name != "Cancel at DVD 2")
            continue;
        FaultWorld world(realFiles_, realRegistry_, kScratchKey);
        // Every operation and every read in every mode; the crash chains run natively.
        testing::InstallerTable(world, flow, testing::kAllFaultModesAndReads, false);
    }
}

TEST_F(Win32FaultTables, JournalExtraction) {
    FaultWorld world(realFiles_, realRegistry_, kScratchKey);
    testing::JournalTable(world);
}

}  // namespace
}  // namespace pellarine
