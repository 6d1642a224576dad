#include "core/RunRecord.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "core/Languages.h"

namespace pellarine {
namespace {

// The version line; a record of an older or newer version begins with the same words.
constexpr std::string_view kVersionWords = "Pellarine language run ";
constexpr std::string_view kHeader = "Pellarine language run 2";
constexpr std::string_view kCheckWord = "check\t";

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes) {
        crc ^= static_cast<unsigned char>(ch);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string Hex(std::uint32_t value) {
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) text[static_cast<std::size_t>(i)] = "0123456789abcdef"[value & 15u];
    return text;
}

// The words of the record's second and third lines, for writing and for reading.
template <typename Enum>
struct Word {
    std::string_view text;
    Enum value;
};
constexpr Word<RunKind> kKindWords[] = {{"adding", RunKind::Adding}, {"removing", RunKind::Removing}};
constexpr Word<RunStage> kStageWords[] = {
    {"undo", RunStage::Undo}, {"naming", RunStage::Naming}, {"finish", RunStage::Finish}};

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

// A file's length in decimal digits, as the record writes it (at most 18 digits, so that it fits).
bool IsLength(std::wstring_view text) {
    return !text.empty() && text.size() <= 18 &&
           std::all_of(text.begin(), text.end(), [](wchar_t ch) { return ch >= L'0' && ch <= L'9'; });
}

// One line: its word and its fields, each after a tab.
void AppendLine(std::string& text, std::string_view word, std::initializer_list<std::string> fields) {
    text.append(word);
    for (const std::string& field : fields) text.append(1, '\t').append(field);
    text.append(1, '\n');
}

}  // namespace

bool IsLanguageFolderName(std::wstring_view name) {
    if (!name.empty() && name[0] == L'x') name.remove_prefix(1);
    for (const MystLanguage& language : kMystLanguages)
        if (name == language.folder) return true;
    return false;
}

std::string SignRunRecordLines(std::string lines) {
    const std::string check = Hex(Crc32(lines));
    return lines + std::string(kCheckWord) + check + "\nend\n";
}

std::string FormatRunRecord(const RunRecord& record) {
    std::string text(kHeader);
    text += '\n';
    text += TextOf(kKindWords, record.kind);
    text += '\n';
    text += TextOf(kStageWords, record.stage);
    text += '\n';
    for (const std::wstring& folder : record.folders) AppendLine(text, "folder", {Narrow(folder)});
    for (const RecordedAdd& add : record.adds) {
        if (add.length >= 0)
            AppendLine(text, "add", {Narrow(add.file), Narrow(add.copy), Narrow(add.kept), std::to_string(add.length)});
        else
            AppendLine(text, "add", {Narrow(add.file), Narrow(add.copy), Narrow(add.kept)});
    }
    for (const RecordedRemoval& removal : record.removals)
        AppendLine(text, "remove", {Narrow(removal.file), Narrow(removal.aside)});
    return SignRunRecordLines(std::move(text));
}

namespace {

// Takes one line of names into `record`; false when it is no line of a record of ours.
bool ReadNamesLine(std::string_view line, RunRecord& record) {
    const std::vector<std::string_view> fields = Split(line, '\t');
    std::vector<std::wstring> names;
    for (std::size_t f = 1; f < fields.size(); ++f) {
        std::optional<std::wstring> name = Widen(fields[f]);
        if (!name) return false;
        names.push_back(std::move(*name));
    }
    if (fields[0] == "folder" && names.size() == 1 && IsLanguageFolderName(names[0])) {
        record.folders.push_back(names[0]);
    } else if (fields[0] == "add" && record.kind == RunKind::Adding && (names.size() == 3 || (names.size() == 4 && IsLength(names[3]))) &&
               IsRunFileName(names[0], L"") && IsRunFileName(names[1], L".copying") &&
               FolderOf(names[1]) == FolderOf(names[0]) &&
               (names[2].empty() ||
                (IsRunFileName(names[2], L".kept") && FolderOf(names[2]) == FolderOf(names[0])))) {
        record.adds.push_back({names[0], names[1], names[2], names.size() == 4 ? std::stoll(Narrow(names[3])) : -1});
    } else if (fields[0] == "remove" && record.kind == RunKind::Removing && names.size() == 2 &&
               IsRunFileName(names[0], L"") && IsRunFileName(names[1], L".removing") &&
               FolderOf(names[1]) == FolderOf(names[0])) {
        record.removals.push_back({names[0], names[1]});
    } else {
        return false;
    }
    return true;
}

}  // namespace

RecordReading ReadRunRecord(std::string_view bytes) {
    const std::vector<std::string_view> lines = Split(bytes, '\n');
    RecordReading reading;
    if (lines[0].substr(0, kVersionWords.size()) == kVersionWords && lines[0] != kHeader) {
        reading.state = RecordState::OtherKind;
        return reading;
    }
    // The check line and "end" close a whole record, and the check is that of all before it.
    const std::size_t checkAt = bytes.rfind(std::string("\n") + std::string(kCheckWord));
    const bool whole = lines[0] == kHeader && checkAt != std::string_view::npos &&
                       SignRunRecordLines(std::string(bytes.substr(0, checkAt + 1))) == bytes;
    // What still reads of a damaged one: its kind and stage where they read, then each line of names.
    const std::optional<RunKind> kind = lines.size() > 1 ? ValueOf(kKindWords, lines[1]) : std::nullopt;
    const std::optional<RunStage> stage = lines.size() > 2 ? ValueOf(kStageWords, lines[2]) : std::nullopt;
    reading.record.kind = kind.value_or(RunKind::Adding);
    reading.record.stage = stage.value_or(RunStage::Undo);
    bool allRead = kind && stage;
    const std::size_t lastNames = whole ? lines.size() - 3 : lines.size();
    for (std::size_t i = 3; i < lastNames; ++i) {
        if (ReadNamesLine(lines[i], reading.record)) continue;
        allRead = false;
        // A damaged record may have either kind's lines; the other kind's are read too.
        RunRecord other;
        other.kind = reading.record.kind == RunKind::Adding ? RunKind::Removing : RunKind::Adding;
        if (!whole && ReadNamesLine(lines[i], other)) {
            reading.record.adds.insert(reading.record.adds.end(), other.adds.begin(), other.adds.end());
            reading.record.removals.insert(reading.record.removals.end(), other.removals.begin(), other.removals.end());
        }
    }
    if (whole) reading.state = allRead ? RecordState::Whole : RecordState::OtherKind;
    return reading;
}

std::optional<RunRecord> ParseRunRecord(std::string_view bytes) {
    RecordReading reading = ReadRunRecord(bytes);
    if (reading.state != RecordState::Whole) return std::nullopt;
    return std::move(reading.record);
}

}  // namespace pellarine
