// pellarine-journal: extracts the journal of a Myst IV savegame from the command line, with the
// same checks, messages and files as the journal tab of the program; with --html it also writes the
// journal as a book to read in a browser.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "core/CodePage.h"
#include "core/ExtractCommand.h"
#include "core/JournalBook.h"
#include "core/LanguageFile.h"
#include "core/Services.h"
#include "core/Utf8.h"
#include "ConsoleText.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/Win32Libraries.h"
#include "platform/Win32Services.h"
#else
#include "host/HostServices.h"
#endif

namespace pellarine {
namespace {

constexpr int kExitFailed = 1;
constexpr int kExitInvalidInput = 2;

constexpr const wchar_t* kName = L"pellarine-journal";
constexpr const wchar_t* kBookFileName = L"journal.html";

constexpr const wchar_t* kUsage =
    L"Usage: pellarine-journal [--image PATTERN] [--text PATTERN] [--html [--book-language CODE]] SAVEGAME FOLDER";
constexpr const wchar_t* kMoreHelp = L"Try 'pellarine-journal --help' for more information.";

// @CODES@ stands for the codes of the book's languages.
constexpr std::wstring_view kHelp =
    L"\n"
    L"Writes the journal pages of a Myst IV savegame (*.m4s) into FOLDER, which must exist: each\n"
    L"page's text as a text file and its picture as a JPEG file, numbered from 1.\n"
    L"\n"
    L"  --image PATTERN  names of the picture files, without extension (default \"image<3>\")\n"
    L"  --text PATTERN   names of the text files, without extension (default \"page<3>\")\n"
    L"  --html           also writes journal.html into FOLDER: every page with its picture and\n"
    L"                   its text, to read, print or share in any web browser\n"
    L"  --book-language CODE\n"
    L"                   the book's own words (its title, \"Page\", ...) in this language, one of\n"
    L"                   @CODES@ (default: the language of the messages)\n"
    L"  --help           shows this text\n"
    L"  --version        shows the version\n"
    L"\n"
    L"A pattern holds one placeholder <N> for the page number, padded with zeros to N digits:\n"
    L"\"page<3>\" gives page001.txt, page002.txt, ...\n"
    L"\n"
    L"Messages go to standard error, each line starting with \"pellarine-journal: \", in the language\n"
    L"of a Language.ini beside the program (else in English). On success the last line of standard\n"
    L"output is \"pages: N\".\n"
    L"Exit status: 0 done, 1 a failure while reading or writing, 2 invalid input (a path, a\n"
    L"pattern, a file that is not a savegame, a savegame that a page file would overwrite).\n";

// A shipped language's Language.ini, built in.
struct ShippedLanguageFile {
    std::wstring_view code;
    const unsigned char* bytes;
    std::size_t size;
};
#include "ShippedLanguageFiles.inc"  // kShippedLanguageFiles, in the order of cmake/UiLanguages.cmake

const ShippedLanguageFile* FindShippedLanguage(std::wstring_view code) {
    for (const ShippedLanguageFile& file : kShippedLanguageFiles) {
        if (file.code == code) return &file;
    }
    return nullptr;
}

// "en, de, fr, es, it or nl".
std::wstring ShippedLanguageCodes() {
    std::wstring codes;
    const std::size_t count = std::size(kShippedLanguageFiles);
    for (std::size_t k = 0; k < count; ++k) {
        if (k > 0) codes += k + 1 < count ? L", " : L" or ";
        codes += kShippedLanguageFiles[k].code;
    }
    return codes;
}

// The book's own words (the page texts are the player's): those of the shipped language asked for,
// else those of the language file the messages come from.
JournalBookTexts BookTexts(const ShippedLanguageFile* language) {
    if (language == nullptr) return JournalBookTextsOf(CurrentLanguageTable());
    const std::string_view bytes(reinterpret_cast<const char*>(language->bytes), language->size);
    return JournalBookTextsOf(ParseLanguageFile(Windows1252().Decode(bytes)));
}

// Paths as this system writes them: the program builds Windows paths, which on Linux read with "/".
std::wstring AsShown(std::wstring text) {
#ifndef _WIN32
    for (wchar_t& ch : text) {
        if (ch == L'\\') ch = L'/';
    }
#endif
    return text;
}

// One message on standard error: each of its lines starts with the program's name.
void Say(const std::wstring& text) {
    std::wstring out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring::npos) end = text.size();
        if (end > start) out += std::wstring(kName) + L": " + text.substr(start, end - start) + L"\n";
        start = end + 1;
    }
    WriteConsoleText(stderr, out);
}

// What was wrong with the command line, then how it is used: lines of the message like any other.
int UsageError(const std::wstring& what) {
    Say(what + L"\n" + kUsage + L"\n" + kMoreHelp);
    return kExitInvalidInput;
}

// Message boxes of a console program. A warning or error names its title first; the done message
// is its text alone, which says it all.
class ConsoleMessages final : public MessageBoxes {
public:
    MessageAnswer Show(const std::wstring& text, const std::wstring& title, MessageIcon icon,
                       MessageButtons) override {
        Say(AsShown(icon == MessageIcon::Information ? text : title + L": " + text));
        return MessageAnswer::Ok;
    }
};

class NoEvents final : public EventPump {
public:
    void ProcessPendingEvents() override {}
};

std::filesystem::path ProgramFolder() {
#ifdef _WIN32
    std::wstring path(32768, L'\0');
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return std::filesystem::path(path).parent_path();
#else
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path(".") : self.parent_path();
#endif
}

// The language file beside the program, else (none, empty or unreadable) the English texts built in.
void LoadMessages() {
    const std::filesystem::path file = ProgramFolder() / "Language.ini";
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error) &&
        LoadLanguageFile(file.wstring()).outcome == LanguageFileOutcome::Loaded) {
        return;
    }
    UseLanguageTable(BuiltInEnglishTable());
}

// A path as given, made full against the current folder, so that the program's checks (a page file
// that would be the savegame, for one) see what the file system will open.
std::wstring FullPath(const std::wstring& path) {
    if (path.empty()) return path;
#ifdef _WIN32
    const DWORD needed = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return path;
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return path;
    full.resize(length);
    return full;
#else
    if (path[0] == L'/') return path;
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) return path;
    const std::optional<std::wstring> folder = WideFromUtf8(current.string());
    return folder ? *folder + L"/" + path : path;
#endif
}

bool IsSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

// A folder as shells complete it ("out/", ".\", "C:\Journal\") without its trailing separators, as
// the extraction appends "\" and a name to it. A root ("/", "C:\") stays as it is: without its
// separator it would name another folder ("C:" is the current folder of drive C:).
std::wstring FolderWithoutTrailingSeparators(const std::wstring& folder) {
    std::size_t end = folder.size();
    while (end > 0 && IsSeparator(folder[end - 1])) --end;
    const bool root = end == 0 || (end == 2 && folder[1] == L':');
    return root ? folder : folder.substr(0, end);
}

std::filesystem::path HostPath(const std::wstring& path) {
#ifdef _WIN32
    return std::filesystem::path(path);
#else
    return std::filesystem::path(Utf8FromWide(AsShown(path)));
#endif
}

// True when writing the book would replace the savegame itself (a savegame named journal.html in
// the target folder).
bool BookWouldReplaceSavegame(const std::wstring& savegame, const std::wstring& book) {
    std::error_code error;
    return std::filesystem::equivalent(HostPath(savegame), HostPath(book), error) && !error;
}

std::wstring FileNameOf(const std::wstring& path) {
    const std::size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

// Writes the book through the file service; a book that cannot be written whole is removed again.
bool WriteBook(const std::wstring& path, const std::string& html) {
    FileSystem& files = *CurrentServices().files;
    Result<std::unique_ptr<WritableFile>> out = files.CreateForWriting(path);
    Status why = out.status();
    if (out) {
        why = (*out)->Write(html.data(), html.size());
        const Status closed = (*out)->Close();
        if (why) why = closed;
        // Ignored: the message below names the book, partial or not.
        if (!why) static_cast<void>(files.DeletePath(path, ListingScope::FilesOnly));
    }
    if (!why) {
        Say(AsShown(L"The journal book could not be written: " + path +
                    (why.detail().empty() ? L"" : L"\n" + why.detail())));
        return false;
    }
    Say(AsShown(L"The journal book was written to " + path));
    return true;
}

struct Options {
    ExtractRequest request{L"", L"", L"image<3>", L"page<3>"};
    bool html = false;
    const ShippedLanguageFile* bookLanguage = nullptr;  // none: the messages' language
};

// The options that take a value, as "--name VALUE" or "--name=VALUE".
constexpr std::wstring_view kValueOptions[] = {L"--image", L"--text", L"--book-language"};

std::wstring_view ValueOptionOf(const std::wstring& arg) {
    for (std::wstring_view name : kValueOptions) {
        if (arg == name || (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == L'=')) return name;
    }
    return {};
}

int Run(const std::vector<std::wstring>& args) {
    Options options;
    std::vector<std::wstring> positional;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != L'-') {
            positional.push_back(arg);
            continue;
        }
        if (arg == L"--") {
            optionsEnded = true;
        } else if (arg == L"--help" || arg == L"-h") {
            std::wstring help(kHelp);
            help.replace(help.find(L"@CODES@"), 7, ShippedLanguageCodes());
            WriteConsoleText(stdout, std::wstring(kUsage) + L"\n" + help);
            return 0;
        } else if (arg == L"--version") {
            std::puts("pellarine-journal " PELLARINE_VERSION);
            return 0;
        } else if (arg == L"--html") {
            options.html = true;
        } else if (const std::wstring_view name = ValueOptionOf(arg); !name.empty()) {
            const bool language = name == L"--book-language";
            std::wstring value;
            if (arg.size() > name.size()) {
                value = arg.substr(name.size() + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                return UsageError(L"option " + arg + (language ? L" needs a CODE" : L" needs a PATTERN"));
            }
            if (name == L"--image") options.request.imagePattern = value;
            if (name == L"--text") options.request.textPattern = value;
            if (language) {
                options.bookLanguage = FindShippedLanguage(value);
                if (options.bookLanguage == nullptr) {
                    return UsageError(L"unknown book language: " + value + L" (one of " + ShippedLanguageCodes() + L")");
                }
            }
        } else {
            return UsageError(L"unknown option: " + arg);
        }
    }
    if (options.bookLanguage != nullptr && !options.html) return UsageError(L"option --book-language needs --html");
    if (positional.empty()) return UsageError(L"missing SAVEGAME and FOLDER");
    if (positional.size() == 1) return UsageError(L"missing FOLDER");
    if (positional.size() > 2) return UsageError(L"too many arguments, from " + positional[2] + L" on");
    ExtractRequest& request = options.request;
    request.savegamePath = FullPath(positional[0]);
    request.extractDir = FullPath(FolderWithoutTrailingSeparators(positional[1]));

    static ConsoleMessages messages;
    static NoEvents events;
#ifdef _WIN32
    win32::InstallWin32Services();
#else
    host::InstallHostServices();
#endif
    CurrentServices().messages = &messages;
    CurrentServices().events = &events;
    LoadMessages();

    const std::wstring bookPath = request.extractDir + L"\\" + kBookFileName;
    if (options.html && BookWouldReplaceSavegame(request.savegamePath, bookPath)) {
        Say(L"The savegame itself is named " + std::wstring(kBookFileName) +
            L" in the target folder, and the journal book would replace it. Choose another target folder.");
        return kExitInvalidInput;
    }

    std::vector<JournalPage> pages;
    JournalPageObserver collectPage;
    if (options.html) collectPage = [&](const JournalPage& page) { pages.push_back(page); };
    const ExtractCommandOutcome outcome = RunExtractCommand(request, nullptr, collectPage);

    int status = outcome.result == ExtractCommandResult::Extracted      ? 0
                 : outcome.result == ExtractCommandResult::InvalidInput ? kExitInvalidInput
                                                                        : kExitFailed;
    // A book of what was read: the whole journal, or the pages before the savegame's damage. None
    // when nothing was read, or a page file could not be written (the run must be repeated anyway).
    if (options.html && outcome.journal) {
        const JournalResult journal = *outcome.journal;
        const bool cutShort = journal == JournalResult::DamagedSavegame ||
                              (journal == JournalResult::CannotReadSavegame && outcome.pages > 0);
        if (journal == JournalResult::Extracted || cutShort) {
            const std::string html =
                JournalBookHtml(pages, cutShort ? JournalBookEnd::CutShort : JournalBookEnd::Complete,
                                BookTexts(options.bookLanguage),
                                FileNameOf(request.savegamePath));
            if (!WriteBook(bookPath, html)) status = kExitFailed;
        }
    }
    if (status == 0) {
        std::fflush(stderr);
        std::printf("pages: %d\n", static_cast<int>(outcome.pages));
    }
    return status;
}

// Runs the tool; running out of memory (a journal too large to hold for its book) is one message.
int RunSafely(const std::vector<std::wstring>& args) {
    try {
        return Run(args);
    } catch (const std::bad_alloc&) {
        Say(L"not enough memory to go on");
        return kExitFailed;
    }
}

}  // namespace
}  // namespace pellarine

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    pellarine::win32::LoadLibrariesFromSystemFolderOnly();
    return pellarine::RunSafely(std::vector<std::wstring>(argv + 1, argv + argc));
}
#else
int main(int argc, char** argv) {
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i) {
        std::optional<std::wstring> arg = pellarine::WideFromUtf8(argv[i]);
        if (!arg) {
            pellarine::Say(L"this argument is not valid UTF-8, so it cannot be read as a name: " +
                           pellarine::EscapedBytes(argv[i]));
            return pellarine::kExitInvalidInput;
        }
        args.push_back(std::move(*arg));
    }
    return pellarine::RunSafely(args);
}
#endif
