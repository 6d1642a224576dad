#include "core/LanguageInstallerSupport.h"

#include <memory>

#include "core/LanguageFile.h"
#include "core/Messages.h"
#include "core/Services.h"
#include "core/SharedState.h"

namespace pellarine::installer {

FileSystem& Files() { return *CurrentServices().files; }

void ProcessPendingEvents() { CurrentServices().events->ProcessPendingEvents(); }

std::wstring QuotedPaths(std::wstring_view paths) {
    std::wstring quoted = L"\"";
    for (std::size_t at = 0;;) {
        const std::size_t end = paths.find(L"\r\n", at);
        quoted += paths.substr(at, end == std::wstring_view::npos ? std::wstring_view::npos : end - at);
        if (end == std::wstring_view::npos) return quoted + L"\"";
        quoted += L"\"\r\n\"";
        at = end + 2;
    }
}

void ReportFailure(const text::Message& message, const std::wstring& path, const std::wstring& detail,
                   std::wstring_view ending, std::wstring_view after) {
    std::wstring text = GetText(message.text) + L" " + QuotedPaths(path);
    if (!detail.empty()) text += L"\r\n" + detail;
    text += L"\r\n\r\n" + GetText(ending.empty() ? message.text2 : ending);
    ShowMessage(message, text + std::wstring(after), MessageIcon::Error);
}

std::wstring LongName(std::size_t index) { return State().LanguageCodes[index].LongName(); }

std::vector<std::size_t> IndicesOf(std::wstring_view list) {
    std::vector<std::size_t> indices;
    for (wchar_t digit : list)
        if (digit >= L'0' && digit < L'0' + static_cast<int>(kLanguageCount)) indices.push_back(digit - L'0');
    return indices;
}

Status WriteWholeFile(FileSystem& files, const std::wstring& path, std::string_view bytes) {
    Result<std::unique_ptr<WritableFile>> out = files.CreateForWriting(path);
    if (!out) return out.status();
    const Status written = (*out)->Write(bytes.data(), bytes.size());
    const Status closed = (*out)->Close();
    return written ? closed : written;
}

std::wstring JoinLines(const std::vector<std::wstring>& lines) {
    std::wstring joined;
    for (const std::wstring& line : lines) joined += (joined.empty() ? L"" : L"\r\n") + line;
    return joined;
}

}  // namespace pellarine::installer
