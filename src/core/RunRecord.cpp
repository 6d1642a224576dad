#include "core/RunRecord.h"

#include "core/Languages.h"

namespace pellarine {
namespace {

constexpr std::string_view kHeader = "Pellarine language run 1";

// The words of the record's second and third lines, for writing and for reading.
template <typename Enum>
struct Word {
    std::string_view text;
    Enum value;
};
constexpr Word<RunKind> kKindWords[] = {{"adding", RunKind::Adding}, {"removing", RunKind::Removing}};
constexpr Word<RunStage> kStageWords[] = {{"undo", RunStage::Undo}, {"finish", RunStage::Finish}};

template <typename Enum, std::size_t N>
std::string_view TextOf(const Word<Enum> (&words)[N], Enum value) {
    for (const Word<Enum>& word : words)
        if (word.value == value) return word.text;
    return {};
}

template <typename Enum, std::size_t N>
std::optional<Enum> ValueOf(const Word<Enum> (&words)[N], std::string_view text) {
    for (const Word<Enum>& word : words)
        if (word.text == text) return word.value;
    return std::nullopt;
}

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t cut = text.find(separator);
        pieces.push_back(text.substr(0, cut));
        if (cut == std::string_view::npos) return pieces;
        text.remove_prefix(cut + 1);
    }
}

std::string Narrow(const std::wstring& name) { return std::string(name.begin(), name.end()); }

std::optional<std::wstring> Widen(std::string_view name) {
    std::wstring wide;
    for (char ch : name) {
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) > 0x7E) return std::nullopt;
        wide.push_back(static_cast<wchar_t>(ch));
    }
    return wide;
}

// "<language folder>\<game file>" followed by `ending` and at most one digit from 2 to 9 (the run
// picks a free name); an empty ending asks for the game file's own name.
bool IsRunFileName(std::wstring_view name, std::wstring_view ending) {
    const std::size_t slash = name.find(L'\\');
    if (slash == std::wstring_view::npos || !IsLanguageFolderName(name.substr(0, slash))) return false;
    std::wstring_view file = name.substr(slash + 1);
    for (std::wstring_view game : kLanguageFiles) {
        if (file.substr(0, game.size()) != game) continue;
        std::wstring_view rest = file.substr(game.size());
        if (ending.empty()) return rest.empty();
        if (rest.substr(0, ending.size()) != ending) return false;
        rest.remove_prefix(ending.size());
        return rest.empty() || (rest.size() == 1 && rest[0] >= L'2' && rest[0] <= L'9');
    }
    return false;
}

std::wstring_view FolderOf(std::wstring_view name) { return name.substr(0, name.find(L'\\')); }

}  // namespace

bool IsLanguageFolderName(std::wstring_view name) {
    if (!name.empty() && name[0] == L'x') name.remove_prefix(1);
    for (const MystLanguage& language : kMystLanguages)
        if (name == language.folder) return true;
    return false;
}

std::string FormatRunRecord(const RunRecord& record) {
    std::string text(kHeader);
    text += '\n';
    text += TextOf(kKindWords, record.kind);
    text += '\n';
    text += TextOf(kStageWords, record.stage);
    for (const std::wstring& folder : record.folders) text += "\nfolder\t" + Narrow(folder);
    for (const RecordedAdd& add : record.adds)
        text += "\nadd\t" + Narrow(add.file) + "\t" + Narrow(add.copy) + "\t" + Narrow(add.kept);
    for (const RecordedRemoval& removal : record.removals)
        text += "\nremove\t" + Narrow(removal.file) + "\t" + Narrow(removal.aside);
    text += "\nend\n";
    return text;
}

std::optional<RunRecord> ParseRunRecord(std::string_view bytes) {
    std::vector<std::string_view> lines = Split(bytes, '\n');
    if (lines.size() < 5 || lines[0] != kHeader || lines.back() != "" || lines[lines.size() - 2] != "end")
        return std::nullopt;
    const std::optional<RunKind> kind = ValueOf(kKindWords, lines[1]);
    const std::optional<RunStage> stage = ValueOf(kStageWords, lines[2]);
    if (!kind || !stage) return std::nullopt;
    RunRecord record;
    record.kind = *kind;
    record.stage = *stage;
    for (std::size_t i = 3; i + 2 < lines.size(); ++i) {
        const std::vector<std::string_view> fields = Split(lines[i], '\t');
        std::vector<std::wstring> names;
        for (std::size_t f = 1; f < fields.size(); ++f) {
            std::optional<std::wstring> name = Widen(fields[f]);
            if (!name) return std::nullopt;
            names.push_back(std::move(*name));
        }
        if (fields[0] == "folder" && names.size() == 1 && IsLanguageFolderName(names[0])) {
            record.folders.push_back(names[0]);
        } else if (fields[0] == "add" && record.kind == RunKind::Adding && names.size() == 3 &&
                   IsRunFileName(names[0], L"") && IsRunFileName(names[1], L".copying") &&
                   FolderOf(names[1]) == FolderOf(names[0]) &&
                   (names[2].empty() ||
                    (IsRunFileName(names[2], L".kept") && FolderOf(names[2]) == FolderOf(names[0])))) {
            record.adds.push_back({names[0], names[1], names[2]});
        } else if (fields[0] == "remove" && record.kind == RunKind::Removing && names.size() == 2 &&
                   IsRunFileName(names[0], L"") && IsRunFileName(names[1], L".removing") &&
                   FolderOf(names[1]) == FolderOf(names[0])) {
            record.removals.push_back({names[0], names[1]});
        } else {
            return std::nullopt;
        }
    }
    return record;
}

}  // namespace pellarine
