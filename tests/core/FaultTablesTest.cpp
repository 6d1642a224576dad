// The fault tables on the host file system and the in-memory registry, under the sanitizers: every
// flow, every k, every fault mode. (The Windows tests run a part of them on the Win32 services.)
#ifndef _WIN32

#include <gtest/gtest.h>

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
    for (std::uint8_t chosen = 0; chosen < 6; ++chosen) {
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
