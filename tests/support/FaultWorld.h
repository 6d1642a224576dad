#pragma once
// The world the fault tables run in: the real file system and registry behind fault-injecting ones
// (FaultInjection.h), and RunTable, which runs a flow once for every operation and fault mode.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/LanguageFile.h"
#include "core/ProgressBar.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "host/HostFileSystem.h"
#include "host/HostServices.h"
#include "support/FakeDiskSpace.h"
#include "support/FaultInjection.h"
#include "support/FolderTrees.h"
#include "support/ForwardingFileSystem.h"
#include "support/InstallerDoubles.h"
#include "support/KeyEchoLanguage.h"
#include "support/ScopedGlobals.h"
#include "support/ScriptedMessageBoxes.h"
#include "support/StartRecorder.h"
#include "support/TestFolder.h"

namespace pellarine::testing {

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

}  // namespace pellarine::testing
