#include "core/Elevation.h"

#include <cstdint>

#include "core/LanguageFile.h"
#include "core/Messages.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/TextKeys.h"

namespace pellarine {
namespace {

// The folder that holds `file`.
std::wstring FolderOf(const std::wstring& file) {
    const std::size_t cut = file.find_last_of(L"\\/");
    return cut == std::wstring::npos ? std::wstring() : file.substr(0, cut);
}

// A box of three pieces: the first text, what it is about, the ending.
void ShowAbout(const text::Message& message, std::wstring_view first, const std::wstring& subject,
               std::wstring_view ending) {
    ShowMessage(message, GetText(first) + L"\r\n\r\n" + subject + L"\r\n\r\n" + GetText(ending), MessageIcon::Error);
}

// An exit code as people meet it: small ones in decimal, the system's fault codes in hexadecimal.
std::wstring ExitCodeText(int exitCode) {
    const auto code = static_cast<std::uint32_t>(exitCode);
    if (code <= 0xFFFF) return std::to_wstring(code);
    static constexpr wchar_t kDigits[] = L"0123456789ABCDEF";
    std::wstring text = L"0x";
    for (int shift = 28; shift >= 0; shift -= 4) text += kDigits[(code >> shift) & 0xF];
    return text;
}

}  // namespace

bool ElevatedPartCanAsk() { return ProtectedAllTheWayUp(FolderOf(CurrentServices().elevation->ProgramFile())); }

ElevatedOutcome AskElevatedPart(const ElevatedCommand& command, WindowHandle owner) {
    Elevation& elevation = *CurrentServices().elevation;
    if (!ElevatedPartCanAsk()) {
        ShowAbout(text::kErrorProgramFolder, text::kErrorProgramFolder.text, FolderOf(elevation.ProgramFile()),
                  text::kErrorProgramFolder.text2);
        return ElevatedOutcome::Failed;
    }
    const ElevatedRun run = elevation.RunElevated(owner, ElevatedArguments(command, State().MystFolder));
    switch (run.kind) {
        case ElevatedRun::Kind::Declined: return ElevatedOutcome::Declined;
        case ElevatedRun::Kind::NotStarted:
            ShowAbout(text::kErrorElevatedPart, text::kErrorElevatedPart.text, run.reason, text::kErrorElevatedPart.text3);
            return ElevatedOutcome::Failed;
        case ElevatedRun::Kind::Ended: break;
    }
    if (run.exitCode == kElevatedDone) return ElevatedOutcome::Done;
    if (run.exitCode != kElevatedReported) {
        ShowAbout(text::kErrorElevatedPart, text::kErrorElevatedPart.text2,
                  ExitCodeText(run.exitCode), text::kErrorElevatedPart.text3);
    }
    return ElevatedOutcome::Failed;
}

RouteChoice MystDataRoute() {
    const std::wstring& myst = State().MystFolder;
    const std::wstring data = myst + L"\\data";
    const bool hasData = CurrentServices().files->LookUp(data, ListingScope::FilesAndFolders) == Presence::Present;
    return ChooseFolderRoute(GatherFolderFacts(hasData ? data : myst));
}

bool InstallerAsks() { return MystDataRoute().route == ChangeRoute::Elevated && ElevatedPartCanAsk(); }

void ShowRefusal(const RouteChoice& refusal) {
    const text::Message& message =
        refusal.reason == RefusalReason::Unreadable ? text::kErrorRightsUnknown : text::kErrorNotProtected;
    ShowAbout(message, message.text, refusal.about, message.text2);
}

}  // namespace pellarine
