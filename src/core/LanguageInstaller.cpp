// The start button's planning: what to add and what to remove, the refusals before any change,
// and the texts of the installer's status line and boxes.
#include "core/FolderLinks.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/LanguageFile.h"
#include "core/LanguageInstaller.h"
#include "core/LanguageInstallerSupport.h"
#include "core/Messages.h"
#include "core/ProgressBar.h"
#include "core/Services.h"
#include "core/Startup.h"
#include "core/UserRights.h"

namespace pellarine {

using namespace installer;

std::wstring DvdSearchStatusText(int disc) {
    return GetText(text::kConfigStatusSearchFor) + L" Myst 4 (DVD " + std::to_wstring(disc) + L") ...";
}

// The quotation marks set the path apart from the text before it, whatever its wording.
std::wstring CopyStatusText(const std::wstring& source) {
    return GetText(text::kConfigStatusCopyFile) + L" \"" + source + L"\" ...";
}

std::wstring InsertDvdText(int disc) {
    return GetText(text::kInfoChangeDvd.text) + L" Myst 4 - Revelation (DVD " + std::to_wstring(disc) + L") " +
           GetText(text::kInfoChangeDvd.text2);
}

std::wstring LowDiskSpaceText(std::int64_t shortfallMegabytes) {
    return TextAroundNumber(GetText(text::kInfoLowDiskSpace.text), shortfallMegabytes,
                            GetText(text::kInfoLowDiskSpace.text2));
}

LanguagePlan PlanLanguageChanges(const LanguageFlags& ticked, const LanguageFlags& installed) {
    LanguagePlan plan;
    for (std::size_t i = 0; i < kLanguageCount; ++i) {
        if (ticked[i] && !installed[i]) plan.installList.push_back(static_cast<wchar_t>(L'0' + i));
        else if (!ticked[i] && installed[i]) plan.removeList.push_back(static_cast<wchar_t>(L'0' + i));
    }
    plan.spaceNeeded =
        (static_cast<int>(plan.installList.size()) - static_cast<int>(plan.removeList.size())) * kMegabytesPerLanguage;
    return plan;
}

bool IsMystRunning() {
    ProcessList& processList = *CurrentServices().processList;
    const std::optional<std::vector<RunningProcess>> processes = processList.Snapshot();
    if (!processes) return false;
    const std::wstring executable = State().MystFolder + L"\\bin\\myst4.exe";
    // The executable field alone matches only where the list reports full paths; NT-family systems
    // report bare names there, so the path the process gives for itself is compared as well. The
    // platform decides whether two spellings name one file (letter case, short names, separators).
    return std::any_of(processes->begin(), processes->end(), [&](const RunningProcess& p) {
        return processList.SameFile(p.exeFile, executable) ||
               (!p.imagePath.empty() && processList.SameFile(p.imagePath, executable));
    });
}

std::int32_t GetFreeMegabytes(const std::wstring& driveLetter) {
    if (driveLetter.empty()) return 0;
    const std::optional<std::uint64_t> bytes = CurrentServices().diskSpace->TotalFreeBytes(driveLetter + L":\\");
    if (!bytes) return 0;
    const double megabytes = RoundHalfEven(static_cast<double>(*bytes) / 1048576.0);
    return megabytes > std::numeric_limits<std::int32_t>::max() ? std::numeric_limits<std::int32_t>::max()
                                                                : static_cast<std::int32_t>(megabytes);
}

namespace {

// DetectInstalledLanguages, but false after a box when a file could not be looked at.
bool LookUpInstalledLanguages() {
    LanguageFlags installed{};
    for (std::size_t index = 0; index < kLanguageCount; ++index) {
        for (const wchar_t* prefix : {L"", L"x"}) {
            bool whole = true;
            for (const wchar_t* name : kLanguageFiles) {
                const std::wstring path = State().MystFolder + L"\\data\\" + prefix + LongName(index) + L"\\" + name;
                const Presence presence = Files().LookUp(path, ListingScope::FilesOnly);
                if (presence == Presence::Unknown) {
                    ReportFailure(text::kErrorLookUp, path, {});
                    return false;
                }
                whole = whole && presence == Presence::Present;
            }
            installed[index] = installed[index] || whole;
        }
    }
    State().InstalledLanguages = installed;
    return true;
}

}  // namespace

PlanningOutcome ApplyLanguageSelection(InstallerWindowView& view) {
    view.SetStatus(GetText(text::kConfigStatusCalcTasks));
    ProcessPendingEvents();
    if (IsMystRunning()) {
        ShowMessage(text::kErrorMystRunning, GetText(text::kErrorMystRunning.text), MessageIcon::Error);
        return PlanningOutcome::RefusedGameRunning;
    }
    // With administrator rights nothing is changed through a link (with the player's, a link leads
    // only where the player may change things anyway).
    switch (CurrentServices().rights->RunsAsAdministrator() ? RefuseReparsePoints(MystLanguageEntries())
                                                            : LinkCheck::Clear) {
        case LinkCheck::Clear: break;
        case LinkCheck::LinkRefused: return PlanningOutcome::RefusedReparsePoint;
        case LinkCheck::NotLookedAt:  // as any look that fails: nothing changed, detected afresh
            DetectInstalledLanguages();
            return PlanningOutcome::Finished;
    }

    // A run cut off earlier is put in order first; what is installed is then seen afresh, and a
    // file that cannot be looked at stops the run rather than pass for one that is not there.
    LanguageInstaller installer(view);
    if (!installer.FinishCutOffRun() || !LookUpInstalledLanguages()) {
        DetectInstalledLanguages();
        return PlanningOutcome::Finished;
    }

    LanguageFlags ticked{};
    for (std::size_t i = 0; i < kLanguageCount; ++i) ticked[i] = view.IsLanguageTicked(i);
    const LanguagePlan plan = PlanLanguageChanges(ticked, State().InstalledLanguages.value_or(LanguageFlags{}));

    const std::int32_t freeMegabytes = GetFreeMegabytes(State().MystFolder.substr(0, 1));
    if (plan.spaceNeeded > freeMegabytes) {
        ShowMessage(text::kInfoLowDiskSpace,
                    LowDiskSpaceText(plan.spaceNeeded - static_cast<std::int64_t>(freeMegabytes)),
                    MessageIcon::Warning);
        return PlanningOutcome::LowDiskSpace;
    }

    // Both steps are planned whole before either changes anything.
    if (!installer.PlanRemoval(plan.removeList) || !installer.PlanAddition(plan.installList)) {
        DetectInstalledLanguages();
        return PlanningOutcome::Finished;
    }
    installer.RemovePlanned();
    installer.InstallPlanned();
    DetectInstalledLanguages();
    return PlanningOutcome::Finished;
}

}  // namespace pellarine
