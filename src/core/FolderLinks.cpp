#include "core/FolderLinks.h"

#include "core/LanguageFile.h"
#include "core/Messages.h"
#include "core/LanguageInstaller.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/TextKeys.h"

namespace pellarine {

std::vector<std::wstring> MystLanguageEntries() {
    const std::wstring data = State().MystFolder + L"\\data";
    std::vector<std::wstring> entries = {data};
    for (const LanguageCode& code : State().LanguageCodes) {
        if (code.LongName().empty()) continue;  // a language the file does not name has no folder
        for (const std::wstring& folder : {data + L"\\" + code.LongName(), data + L"\\x" + code.LongName()}) {
            entries.push_back(folder);
            for (const wchar_t* name : kLanguageFiles) {
                const std::wstring file = folder + L"\\" + name;
                entries.push_back(file);
                entries.push_back(file + kCopyingSuffix);
                entries.push_back(file + kRemovingSuffix);
            }
        }
    }
    return entries;
}

std::optional<LinkFinding> FirstLinkOrUnknown(const std::vector<std::wstring>& paths) {
    FileSystem& files = *CurrentServices().files;
    for (const std::wstring& path : paths) {
        const LinkState state = files.LookAtLink(path);
        if (state != LinkState::NotALink) return LinkFinding{path, state};
    }
    return std::nullopt;
}

LinkCheck RefuseReparsePoints(const std::vector<std::wstring>& paths) {
    const std::optional<LinkFinding> finding = FirstLinkOrUnknown(paths);
    if (!finding) return LinkCheck::Clear;
    const text::Message& message = finding->state == LinkState::Link ? text::kErrorReparsePoint : text::kErrorLookUp;
    ShowMessage(message, GetText(message.text) + L"\r\n\r\n" + finding->path + L"\r\n\r\n" + GetText(message.text2),
                MessageIcon::Error);
    return finding->state == LinkState::Link ? LinkCheck::LinkRefused : LinkCheck::NotLookedAt;
}

}  // namespace pellarine
