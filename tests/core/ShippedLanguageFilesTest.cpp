#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/CodePage.h"
#include "core/ExtractCommand.h"
#include "core/LanguageFile.h"
#include "core/TextKeys.h"
#include "core/Utf8.h"
#include "host/HostFileSystem.h"
#include "host/HostServices.h"
#include "support/ShippedLanguages.h"
#include "support/SourceFiles.h"

namespace pellarine {
namespace {

std::set<std::wstring> ProgramKeys() {
    std::set<std::wstring> keys;
    for (std::wstring_view key : text::AllTextKeys()) keys.emplace(key);
    return keys;
}

std::string ReadSource(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The texts of the source's string literals that look like language keys: a group word of the
// language file, "_", then lower-case letters, digits, "_" and "/".
std::vector<std::wstring> KeyLiterals(const std::string& source) {
    static const char* const kGroups[] = {"main_",    "config_", "extract_", "fdialog_",
                                          "ddialog_", "common_", "msg_",     "journal_"};
    std::vector<std::wstring> found;
    for (std::size_t at = source.find("L\""); at != std::string::npos; at = source.find("L\"", at + 2)) {
        const std::size_t begin = at + 2;
        std::size_t end = begin;
        while (end < source.size() &&
               (std::islower(static_cast<unsigned char>(source[end])) ||
                std::isdigit(static_cast<unsigned char>(source[end])) || source[end] == '_' || source[end] == '/')) {
            ++end;
        }
        if (end >= source.size() || source[end] != '"') continue;
        const std::string literal = source.substr(begin, end - begin);
        for (const char* group : kGroups) {
            if (literal.rfind(group, 0) == 0) found.emplace_back(literal.begin(), literal.end());
        }
    }
    return found;
}

struct ShippedFile {
    std::string bytes;
    std::map<std::wstring, std::wstring> texts;  // key -> text
    std::vector<std::wstring> duplicates;
};

ShippedFile Read(const char* language) {
    const std::wstring path = testing::SourcePath(std::string("resources/lang/") + language + "/Language.ini");
    std::ifstream in(host::ToHostPath(path), std::ios::binary);
    ShippedFile file;
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const LanguageTable table = ParseLanguageFile(Windows1252().Decode(file.bytes));
    for (std::size_t line = 0; line < table.LineCount(); ++line) {
        LanguageEntry entry = table.EntryAt(line);
        if (entry.Key.empty()) continue;
        if (!file.texts.emplace(entry.Key, entry.Text).second) file.duplicates.push_back(entry.Key);
    }
    return file;
}

// The first byte that is a lone CR or LF, another control character, or one of the five bytes
// Windows-1252 leaves undefined (a file written in another encoding); npos when there is none.
std::size_t FirstFault(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        const bool crLf = byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n';
        const bool lfAfterCr = byte == '\n' && i > 0 && bytes[i - 1] == '\r';
        if (byte < 0x20 && !crLf && !lfAfterCr) return i;
        if (byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D) return i;
    }
    return std::string::npos;
}

// The build's list of shipped languages (cmake/UiLanguages.cmake) names each folder of
// resources/lang that holds a Language.ini, once: a file added without the list would be neither
// shipped nor checked.
TEST(ShippedLanguageFiles, TheBuildsListNamesEveryLanguageFolderOnce) {
    std::multiset<std::string> listed(std::begin(test::kShippedLanguages), std::end(test::kShippedLanguages));
    std::multiset<std::string> folders;
    for (const auto& entry :
         std::filesystem::directory_iterator(host::ToHostPath(testing::SourcePath("resources/lang")))) {
        if (std::filesystem::exists(entry.path() / "Language.ini")) folders.insert(entry.path().filename().string());
    }
    EXPECT_EQ(listed, folders);
    EXPECT_STREQ(test::kShippedLanguages[0], "en") << "English is the default, and first";
}

TEST(ShippedLanguageFiles, EachHasEveryKeyOnceInCrLfWindows1252) {
    const ShippedFile english = Read("en");
    for (const char* language : test::kShippedLanguages) {
        SCOPED_TRACE(language);
        const ShippedFile file = Read(language);
        ASSERT_FALSE(file.bytes.empty());
        EXPECT_TRUE(file.duplicates.empty()) << ::testing::PrintToString(file.duplicates);
        EXPECT_EQ(FirstFault(file.bytes), std::string::npos) << "fault at byte " << FirstFault(file.bytes);
        EXPECT_NE(file.bytes.substr(0, 3), "\xEF\xBB\xBF") << "no byte-order mark";
        for (std::wstring_view key : text::AllTextKeys()) {
            const auto found = file.texts.find(std::wstring(key));
            ASSERT_TRUE(found != file.texts.end()) << "no key " << ::testing::PrintToString(std::wstring(key));
            // Only the piece after a message's number may be empty ("Journal pages saved: 12").
            if (key != text::kInfoExtractDone.text2) {
                EXPECT_FALSE(found->second.empty()) << ::testing::PrintToString(std::wstring(key));
            }
        }
        std::set<std::wstring> keys, englishKeys;
        for (const auto& [key, text] : file.texts) keys.insert(key);
        for (const auto& [key, text] : english.texts) englishKeys.insert(key);
        EXPECT_EQ(keys, englishKeys) << "every language has the same keys as English";
        EXPECT_EQ(keys, ProgramKeys()) << "a file holds the keys the program asks for, and no other";
        EXPECT_NE(file.texts.at(L"main_label_formatinfo").find(L"<n>"), std::wstring::npos);
        EXPECT_NE(file.texts.at(L"main_label_formatinfo").find(L"<3>"), std::wstring::npos);
    }
}

// The setup's messages of one language (resources/lang/CODE/Setup.nsh): the names its LangString
// lines set, and each language constant they name.
struct SetupMessages {
    std::set<std::string> names;
    std::set<std::string> languages;
};

SetupMessages ReadSetupMessages(const char* language) {
    const std::wstring path = testing::SourcePath(std::string("resources/lang/") + language + "/Setup.nsh");
    std::ifstream in(host::ToHostPath(path));
    SetupMessages messages;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command, name, constant;
        if (!(words >> command >> name >> constant) || command != "LangString") continue;
        messages.names.insert(name);
        messages.languages.insert(constant);
    }
    return messages;
}

// Each language's setup messages are English's, set for that language alone and no other (a file
// copied from another language and not renamed would set the other's twice and its own never).
TEST(ShippedLanguageFiles, EachSetsEveryOneOfTheSetupsMessagesForItselfAlone) {
    const SetupMessages english = ReadSetupMessages("en");
    EXPECT_GE(english.names.size(), 10u);
    std::set<std::string> constants;
    for (const char* language : test::kShippedLanguages) {
        SCOPED_TRACE(language);
        const SetupMessages messages = ReadSetupMessages(language);
        EXPECT_EQ(messages.names, english.names);
        ASSERT_EQ(messages.languages.size(), 1u) << ::testing::PrintToString(messages.languages);
        EXPECT_TRUE(constants.insert(*messages.languages.begin()).second) << *messages.languages.begin() << " twice";
    }
}

// The setup's messages of one language as the player reads them: each LangString's text with
// NSIS's escapes decoded ($\" a double quote, $\r$\n a line break); $R9, the path the setup puts
// in, and $R8 stay as they are.
std::map<std::wstring, std::wstring> ReadSetupTexts(const char* language) {
    const std::wstring path = testing::SourcePath(std::string("resources/lang/") + language + "/Setup.nsh");
    std::ifstream in(host::ToHostPath(path), std::ios::binary);
    std::map<std::wstring, std::wstring> texts;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string command, name;
        if (!(words >> command >> name) || command != "LangString") continue;
        const std::size_t open = line.find('"'), close = line.rfind('"');
        if (open == std::string::npos || close <= open) continue;
        std::wstring text = WideFromUtf8Replacing(line.substr(open + 1, close - open - 1));
        for (const auto& [escape, meaning] :
             {std::pair{L"$\\\"", L"\""}, std::pair{L"$\\r", L"\r"}, std::pair{L"$\\n", L"\n"}}) {
            for (std::size_t at; (at = text.find(escape)) != std::wstring::npos;) text.replace(at, 3, meaning);
        }
        texts.emplace(std::wstring(name.begin(), name.end()), std::move(text));
    }
    return texts;
}

// The list of characters Windows forbids in file names, quoted literally in the pattern messages;
// it is left out of every typography check.
constexpr std::wstring_view kForbiddenCharacters = L"(\\ / : * ? \" < > |)";
constexpr wchar_t kNoBreakSpace = L'\u00A0';

std::wstring WithoutForbiddenList(std::wstring text) {
    for (std::size_t at; (at = text.find(kForbiddenCharacters)) != std::wstring::npos;)
        text.erase(at, kForbiddenCharacters.size());
    return text;
}

// The quotation marks each language sets around words: the name of a group ("Administratoren"),
// of a folder as Windows shows it ("Programme"). A path, a file name or a piece of one
// (".removing"), stands in straight double quotes in every language, as the program sets them
// around the paths it joins to a text (the copy line, the boxes about a file): so what is a path
// looks alike in one box, the program's and the text's.
struct OwnMarks {
    std::string_view language;
    wchar_t open;
    wchar_t close;
};
constexpr OwnMarks kOwnMarks[] = {
    {"en", L'\u201C', L'\u201D'}, {"de", L'\u201E', L'\u201C'}, {"fr", L'\u00AB', L'\u00BB'},
    {"es", L'\u00AB', L'\u00BB'}, {"it", L'\u00AB', L'\u00BB'}, {"nl", L'\u201C', L'\u201D'},
};

const OwnMarks& MarksOf(std::string_view language) {
    const auto found = std::ranges::find(kOwnMarks, language, &OwnMarks::language);
    EXPECT_TRUE(found != std::end(kOwnMarks)) << language << " has no quotation marks in kOwnMarks";
    return found != std::end(kOwnMarks) ? *found : kOwnMarks[0];
}

// The paths and file-name pieces the texts name: each always stands in straight double quotes.
constexpr std::wstring_view kQuotedPaths[] = {L".copying", L".removing", L"$R9"};

bool IsPathOrFileName(std::wstring_view quoted) {
    return quoted.find(L'\\') != std::wstring_view::npos ||
           std::ranges::find(kQuotedPaths, quoted) != std::end(kQuotedPaths) ||
           (quoted.size() > 1 && quoted[0] == L'.' && std::iswalpha(quoted[1]));
}

// What is wrong with the quoting of a text of `language`, or nothing.
std::wstring_view QuotingFault(std::wstring_view text, std::string_view language) {
    const OwnMarks& marks = MarksOf(language);
    constexpr std::wstring_view kAnyMark = L"\"\u00AB\u00BB\u201C\u201D\u201E\u2039\u203A";
    for (std::size_t at = 0; (at = text.find_first_of(kAnyMark, at)) != std::wstring_view::npos;) {
        const wchar_t mark = text[at];
        const wchar_t close = mark == L'"' ? L'"' : mark == marks.open ? marks.close : L'\0';
        if (close == L'\0') return L"a quotation mark that is not the language's own, or that closes nothing";
        const std::size_t end = text.find(close, at + 1);
        if (end == std::wstring_view::npos) return L"a quotation left open";
        std::wstring_view inside = text.substr(at + 1, end - at - 1);
        while (!inside.empty() && (inside.front() == kNoBreakSpace || inside.front() == L' ')) inside.remove_prefix(1);
        while (!inside.empty() && (inside.back() == kNoBreakSpace || inside.back() == L' ')) inside.remove_suffix(1);
        if (mark == L'"' && !IsPathOrFileName(inside))
            return L"words in straight double quotes (the language's own marks belong there)";
        if (mark != L'"' && IsPathOrFileName(inside))
            return L"a path or file name in the language's marks (straight double quotes belong there)";
        at = end + 1;
    }
    for (std::wstring_view path : kQuotedPaths) {
        for (std::size_t at = text.find(path); at != std::wstring_view::npos; at = text.find(path, at + 1)) {
            const std::size_t after = at + path.size();
            if (at == 0 || text[at - 1] != L'"' || after >= text.size() || text[after] != L'"')
                return L"a path or file name outside quotation marks";
        }
    }
    return {};
}

// One typography rule of a language: whether a text (with the key or setup message it belongs to)
// breaks it, and a text a reviewer found that breaks it, to show that it can.
struct Rule {
    const char* language;
    std::wstring_view what;
    std::function<bool(std::wstring_view key, std::wstring_view text)> broken;
    std::wstring_view exampleKey;
    std::wstring_view example;
};

auto Holds(std::wstring_view piece) {
    return [piece](std::wstring_view, std::wstring_view text) { return text.find(piece) != std::wstring_view::npos; };
}

// The words inside "Uru (...)" and "Myst IV (...)": lower case where the language writes a common
// noun so (es, it, nl, fr), a capital where it is English's title or a German noun.
auto TabWordCase(bool lowerCase) {
    return [lowerCase](std::wstring_view key, std::wstring_view text) {
        if (key != text::kMainTabLang && key != text::kMainTabJournal) return false;
        return text.empty() || (std::iswlower(text.front()) != 0) != lowerCase;
    };
}

auto QuotesBroken(const char* language) {
    return [language](std::wstring_view, std::wstring_view text) { return !QuotingFault(text, language).empty(); };
}

// A French guillemet without its no-break space inside.
bool GuillemetWithoutNoBreakSpace(std::wstring_view, std::wstring_view text) {
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text[at] == L'\u00AB' && (at + 1 >= text.size() || text[at + 1] != kNoBreakSpace)) return true;
        if (text[at] == L'\u00BB' && (at == 0 || text[at - 1] != kNoBreakSpace)) return true;
    }
    return false;
}

// A Spanish question or exclamation that does not open with its inverted mark, in the same text.
bool UnopenedQuestionOrExclamation(std::wstring_view, std::wstring_view text) {
    for (const auto& [opening, closing] : {std::pair{L'\u00BF', L'?'}, std::pair{L'\u00A1', L'!'}}) {
        std::size_t open = 0;
        for (const wchar_t c : text) {
            if (c == opening) ++open;
            if (c == closing && open-- == 0) return true;
        }
        if (open != 0) return true;
    }
    return false;
}

std::vector<Rule> TypographyRules() {
    return {
        {"fr", L"an ordinary space before a colon (a no-break space belongs there)", Holds(L" :"), L"",
         L"Dossier cible :"},
        {"fr", L"an ordinary space before a semicolon", Holds(L" ;"), L"", L"du jeu ; les langues"},
        {"fr", L"an ordinary space before an exclamation mark", Holds(L" !"), L"", L"Bienvenue dans Pellarine !"},
        {"fr", L"an ordinary space before a question mark", Holds(L" ?"), L"", L"Continuer ?"},
        {"fr", L"a guillemet without a no-break space inside", GuillemetWithoutNoBreakSpace, L"",
         L"au groupe \u00ABAdministrateurs \u00BB"},
        {"de", L"a hyphen after a name of two words (write \"Myst-IV-...\" or rephrase)", Holds(L"Myst IV-"), L"",
         L"Myst IV-Sprachen"},
        {"es", L"an ordinary space before a colon", Holds(L" :"), L"", L"Carpeta de destino :"},
        {"es", L"a question or exclamation not opened by \u00BF or \u00A1 in the same text",
         UnopenedQuestionOrExclamation, L"", L"Le damos la bienvenida a Pellarine!"},
        {"it", L"\"E'\" for a capital \u00C8", Holds(L"E' "), L"", L"E' possibile"},
        {"it", L"\"e'\" for \u00E8", Holds(L" e' "), L"", L"il file e' in uso"},
        {"it", L"a grave accent in \"perch\u00E9\", \"poich\u00E9\", \"finch\u00E9\" (the acute belongs there)",
         Holds(L"ch\u00E8"), L"", L"perch\u00E8 non \u00E8 stato possibile"},
        {"it", L"a space after the apostrophe of an elision (\"l'elenco\")", Holds(L"l' "), L"", L"nell' elenco"},
        {"nl", L"a plural of a word ending in a vowel without its apostrophe (\"pagina's\")", Holds(L"paginas"), L"",
         L"Dagboekpaginas"},
        {"nl", L"the same for \"programma's\"", Holds(L"programmas"), L"", L"andere programmas"},
        {"nl", L"the same for \"dvd's\"", Holds(L"dvds"), L"", L"de twee dvds"},
        {"nl", L"an accent for the apostrophe of a plural", Holds(L"\u00B4s"), L"", L"pagina\u00B4s"},
        {"nl", L"a backquote for the apostrophe of a plural", Holds(L"`s"), L"", L"pagina`s"},
        // The tabs' words inside "Uru (...)" and "Myst IV (...)".
        {"en", L"a tab's word without its capital", TabWordCase(false), text::kMainTabLang, L"language"},
        {"de", L"a tab's word (a noun) without its capital", TabWordCase(false), text::kMainTabJournal, L"tagebuch"},
        {"fr", L"a capital on a tab's word (\"Uru (langue)\")", TabWordCase(true), text::kMainTabLang, L"Langue"},
        {"es", L"a capital on a tab's word (\"Uru (idioma)\")", TabWordCase(true), text::kMainTabLang, L"Idioma"},
        {"it", L"a capital on a tab's word (\"Myst IV (diario)\")", TabWordCase(true), text::kMainTabJournal,
         L"Diario"},
        {"nl", L"a capital on a tab's word (\"Uru (taal)\")", TabWordCase(true), text::kMainTabLang, L"Taal"},
        // Quoting: a path or file name in straight double quotes, as the program quotes its paths;
        // words in the language's own marks.
        {"en", L"quoting", QuotesBroken("en"), L"", L"unfinished copies (ending in .copying)"},
        {"de", L"quoting", QuotesBroken("de"), L"", L"Sie k\u00F6nnen auch selbst \u201E.removing\u201C entfernen"},
        {"fr", L"quoting", QuotesBroken("fr"), L"", L"au groupe \"Administrateurs\""},
        {"es", L"quoting", QuotesBroken("es"), L"", L"(terminadas en \u00AB.copying\u00BB)"},
        {"it", L"quoting", QuotesBroken("it"), L"", L"al gruppo \u201CAdministrators\u201D"},
        {"nl", L"quoting", QuotesBroken("nl"), L"", L"Setup kon $R9 niet schrijven."},
    };
}

// Typography a reader of the language notices at once, in the program's texts and the setup's.
// Each rule is first shown to find what it is for, in a text a reviewer found.
TEST(ShippedLanguageFiles, FollowEachLanguagesTypography) {
    std::set<std::string> quoted, tabWords;
    for (const Rule& rule : TypographyRules()) {
        SCOPED_TRACE(std::string(rule.language) + " " + ::testing::PrintToString(std::wstring(rule.what)));
        EXPECT_TRUE(rule.broken(rule.exampleKey, WithoutForbiddenList(std::wstring(rule.example))))
            << "the rule does not find " << ::testing::PrintToString(std::wstring(rule.example));
        if (rule.what == L"quoting") quoted.insert(rule.language);
        if (rule.exampleKey == text::kMainTabLang || rule.exampleKey == text::kMainTabJournal)
            tabWords.insert(rule.language);
        const auto check = [&](const char* file, const std::map<std::wstring, std::wstring>& texts) {
            for (const auto& [key, text] : texts) {
                const std::wstring checked = WithoutForbiddenList(text);
                EXPECT_FALSE(rule.broken(key, checked))
                    << file << " " << ::testing::PrintToString(key) << ": " << ::testing::PrintToString(text)
                    << (rule.what == L"quoting"
                            ? " holds " + ::testing::PrintToString(std::wstring(QuotingFault(checked, rule.language)))
                            : "");
            }
        };
        check("Language.ini", Read(rule.language).texts);
        check("Setup.nsh", ReadSetupTexts(rule.language));
    }
    for (const char* language : test::kShippedLanguages) {
        EXPECT_TRUE(quoted.contains(language)) << language << " has no quoting rule";
        EXPECT_TRUE(tabWords.contains(language)) << language << " has no rule for its tabs' words";
    }

    // The quoting rule finds each of its faults, and passes a text that quotes as it should.
    struct QuotingCase {
        const char* language;
        std::wstring_view text;
        bool fault;
    };
    const QuotingCase cases[] = {
        {"es", L"conceda al grupo \u00ABAdministradores\u00BB; quite \".removing\" del nombre", false},
        {"de", L"Gruppe \u201EAdministratoren\u201C, Endung \".copying\"", false},
        {"fr", L"supprimez \".removing\" dans \u00AB\u00A0Program Files\u00A0\u00BB", false},
        {"en", L"Another program is using \"$R9\".", false},
        {"es", L"\u00ABAdministradores", true},             // left open
        {"es", L"grupo \"Administradores\"", true},         // words in straight quotes
        {"de", L"\u201E.removing\u201C", true},             // a file-name piece in the language's marks
        {"de", L"\u00ABAdministratoren\u00BB", true},       // another language's marks
        {"nl", L"eindigend op .copying", true},             // a file-name piece unquoted
        {"fr", L"\u00AB\u00A0C:\\Jeux\u00A0\u00BB", true},  // a path in the language's marks
    };
    for (const QuotingCase& c : cases) {
        EXPECT_EQ(!QuotingFault(c.text, c.language).empty(), c.fault)
            << c.language << " " << ::testing::PrintToString(std::wstring(c.text));
    }

    // What the rules above ask for is there: the French texts carry no-break spaces, each language
    // its own quotation marks, and the forbidden-characters list is untouched in every language.
    for (const char* language : test::kShippedLanguages) {
        EXPECT_NE(Read(language).texts.at(L"msg_error_invalidchar/s1").find(kForbiddenCharacters), std::wstring::npos)
            << language;
        EXPECT_NE(Read(language).texts.at(L"msg_error_restorefile/s2").find(L"\".removing\""), std::wstring::npos)
            << language;
    }
    EXPECT_NE(Read("fr").texts.at(L"main_label_savegamepath").find(std::wstring(1, kNoBreakSpace) + L":"),
              std::wstring::npos);
    EXPECT_NE(Read("fr").texts.at(L"msg_error_savelanguage/s2").find(L"\u00AB\u00A0Administrateurs\u00A0\u00BB"),
              std::wstring::npos);
    EXPECT_NE(Read("de").texts.at(L"msg_error_savelanguage/s2").find(L"\u201EAdministratoren\u201C"),
              std::wstring::npos);
    EXPECT_NE(Read("es").texts.at(L"msg_error_savelanguage/s2").find(L"\u00ABAdministradores\u00BB"),
              std::wstring::npos);
    EXPECT_NE(Read("it").texts.at(L"msg_error_savelanguage/s2").find(L"\u00ABAdministrators\u00BB"),
              std::wstring::npos);
    EXPECT_NE(Read("nl").texts.at(L"msg_error_savelanguage/s2").find(L"\u201CAdministrators\u201D"),
              std::wstring::npos);
    EXPECT_EQ(Read("es").texts.at(L"main_label_welcome").rfind(L"\u00A1", 0), 0u);
    EXPECT_EQ(Read("it").texts.at(L"msg_error_renamefolder/s2").rfind(L"\u00C8 ", 0), 0u);
    EXPECT_NE(Read("nl").texts.at(L"main_frame_journal").find(L"Dagboekpagina's"), std::wstring::npos);
}

// The progress line is the count, a blank and the text, for every language file alike; each
// language's text reads after no page, one page and many.
TEST(ShippedLanguageFiles, TheProgressLineReadsAfterEveryCount) {
    host::InstallHostServices();
    struct Case {
        const char* language;
        std::int32_t pages;
        std::wstring_view line;
    };
    const Case cases[] = {
        {"en", 0, L"0 done, extracting journal pages ..."},
        {"en", 1, L"1 done, extracting journal pages ..."},
        {"en", 9999, L"9999 done, extracting journal pages ..."},
        {"de", 0, L"0 erledigt, Tagebuchseiten werden extrahiert..."},
        {"de", 1, L"1 erledigt, Tagebuchseiten werden extrahiert..."},
        {"de", 9999, L"9999 erledigt, Tagebuchseiten werden extrahiert..."},
        {"fr", 0, L"0 pour l'instant, extraction des pages du journal..."},
        {"fr", 1, L"1 pour l'instant, extraction des pages du journal..."},
        {"fr", 9999, L"9999 pour l'instant, extraction des pages du journal..."},
        {"es", 0, L"0 hasta ahora, extrayendo las p\u00E1ginas del diario..."},
        {"es", 1, L"1 hasta ahora, extrayendo las p\u00E1ginas del diario..."},
        {"es", 9999, L"9999 hasta ahora, extrayendo las p\u00E1ginas del diario..."},
        {"it", 0, L"0 finora, estrazione delle pagine del diario in corso..."},
        {"it", 1, L"1 finora, estrazione delle pagine del diario in corso..."},
        {"it", 9999, L"9999 finora, estrazione delle pagine del diario in corso..."},
        {"nl", 0, L"0 klaar, dagboekpagina's worden ge\u00EBxporteerd..."},
        {"nl", 1, L"1 klaar, dagboekpagina's worden ge\u00EBxporteerd..."},
        {"nl", 9999, L"9999 klaar, dagboekpagina's worden ge\u00EBxporteerd..."},
    };
    std::set<std::string> languages;
    for (const Case& c : cases) {
        languages.insert(c.language);
        std::ifstream in(host::ToHostPath(
                             testing::SourcePath(std::string("resources/lang/") + c.language + "/Language.ini")),
                         std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        UseLanguageTable(ParseLanguageFile(Windows1252().Decode(bytes)));
        EXPECT_EQ(ExtractStatusText(c.pages), c.line) << c.language;
    }
    UseLanguageTable({});
    EXPECT_EQ(languages, std::set<std::string>(std::begin(test::kShippedLanguages), std::end(test::kShippedLanguages)));
}

// The keys are written once, as the rows of core/TextKeys.def, and the program's list holds each
// once: a row repeating another's key (or a language's name) is found here, and so is a key
// written in a source file itself, which no list holds and no shipped file is checked for.
TEST(ShippedLanguageFiles, EachKeyIsListedOnceAndNoSourceWritesOneItself) {
    std::set<std::wstring_view> seen;
    for (std::wstring_view key : text::AllTextKeys()) {
        EXPECT_TRUE(seen.insert(key).second) << ::testing::PrintToString(std::wstring(key)) << " is listed twice";
    }

    // The search finds a key written as a wide literal, and only that.
    EXPECT_EQ(KeyLiterals(R"(GetText(L"msg_error_lookup/s1"); "common_lang_german"; L"C:\\main_x")"),
              std::vector<std::wstring>{L"msg_error_lookup/s1"});

    const std::filesystem::path sources = host::ToHostPath(testing::SourcePath("src"));
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
        const std::filesystem::path& path = entry.path();
        if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
        ++files;
        for (const std::wstring& key : KeyLiterals(ReadSource(path))) {
            ADD_FAILURE() << path.generic_string() << " names the key " << ::testing::PrintToString(key)
                          << " itself; language keys belong in core/TextKeys.def";
        }
    }
    EXPECT_GT(files, 50u) << "the program's sources were read";
}

// The translators' section of README.md lists every key added since the original key table (the
// first cell of each row of its table) and no other: a key added without its row leaves
// translators without what it is for.
TEST(ShippedLanguageFiles, TheReadmeListsEveryAddedKeyForTranslators) {
    const std::string readme = ReadSource(host::ToHostPath(testing::SourcePath("README.md")));
    const std::size_t start = readme.find("\n## Translating Pellarine\n");
    ASSERT_NE(start, std::string::npos);
    const std::string section = readme.substr(start, readme.find("\n## ", start + 1) - start);
    std::multiset<std::wstring> listed;
    std::istringstream lines(section);
    for (std::string line; std::getline(lines, line);) {
        if (!line.starts_with("| `")) continue;
        const std::string keys = line.substr(1, line.find('|', 1) - 1);
        for (std::size_t open = keys.find('`'); open != std::string::npos; open = keys.find('`', open + 1)) {
            const std::size_t close = keys.find('`', open + 1);
            listed.emplace(keys.begin() + open + 1, keys.begin() + close);
            open = close;
        }
    }
    std::multiset<std::wstring> added;
    for (std::wstring_view key : text::AddedKeys()) added.emplace(key);
    EXPECT_EQ(listed, added);
}

}  // namespace
}  // namespace pellarine
