// pellarine-journal: extracts the journal of a Myst IV savegame from the command line, with the
// same checks, messages and files as the journal tab of the program.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ExtractCommand.h"
#include "core/LanguageFile.h"
#include "core/Services.h"
#include "ConsoleText.h"

#ifdef _WIN32
#include <windows.h>

#include "platform/Win32Services.h"
#else
#include "host/HostServices.h"
#endif

namespace pellarine {
namespace {

constexpr int kExitFailed = 1;
constexpr int kExitInvalidInput = 2;

constexpr const char* kUsage =
    "Usage: pellarine-journal [--image PATTERN] [--text PATTERN] SAVEGAME FOLDER\n"
    "\n"
    "Writes the journal pages of a Myst IV savegame (*.m4s) into FOLDER, which must exist: each\n"
    "page's text as a text file and its picture as a JPEG file, numbered from 1.\n"
    "\n"
    "  --image PATTERN  names of the picture files, without extension (default \"image<3>\")\n"
    "  --text PATTERN   names of the text files, without extension (default \"page<3>\")\n"
    "  --help           shows this text\n"
    "\n"
    "A pattern holds one placeholder <N> for the page number, padded with zeros to N digits:\n"
    "\"page<3>\" gives page001.txt, page002.txt, ...\n"
    "\n"
    "Messages go to standard error, in the language of a Language.ini beside the program (else in\n"
    "English). On success the last line of standard output is \"pages: N\".\n"
    "Exit status: 0 done, 1 a failure while reading or writing, 2 invalid input (a path, a\n"
    "pattern, a file that is not a savegame, a savegame that a page file would overwrite).\n";

// Message boxes of a console program: each message is one paragraph on standard error.
class ConsoleMessages final : public MessageBoxes {
public:
    MessageAnswer Show(const std::wstring& text, const std::wstring& title, MessageIcon,
                       MessageButtons) override {
        std::wstring flat = text;
        for (std::size_t at = 0; (at = flat.find(L"\r\n", at)) != std::wstring::npos;) flat.erase(at, 1);
        WriteConsoleText(stderr, title + L": " + flat + L"\n");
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
    UseLanguageTable(ParseLanguageFile(Windows1252().Decode(EnglishLanguageFile())));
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
    return error ? path : WideFromUtf8(current.string()) + L"/" + path;
#endif
}

int Run(const std::vector<std::wstring>& args) {
    ExtractRequest request{L"", L"", L"image<3>", L"page<3>"};
    std::vector<std::wstring> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        if (arg == L"--help" || arg == L"-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if ((arg == L"--image" || arg == L"--text") && i + 1 < args.size()) {
            (arg == L"--image" ? request.imagePattern : request.textPattern) = args[++i];
        } else if (arg.size() > 1 && arg[0] == L'-' && arg != L"--") {
            WriteConsoleText(stderr, L"pellarine-journal: unknown option or missing value: " + arg + L"\n");
            std::fputs(kUsage, stderr);
            return kExitInvalidInput;
        } else if (arg == L"--") {
            positional.insert(positional.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() != 2) {
        std::fputs(kUsage, stderr);
        return kExitInvalidInput;
    }
    request.savegamePath = FullPath(positional[0]);
    request.extractDir = FullPath(positional[1]);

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

    const ExtractCommandOutcome outcome = RunExtractCommand(request, nullptr);
    switch (outcome.result) {
        case ExtractCommandResult::Extracted:
            std::fflush(stderr);
            std::printf("pages: %d\n", static_cast<int>(outcome.pages));
            return 0;
        case ExtractCommandResult::InvalidInput: return kExitInvalidInput;
        case ExtractCommandResult::Failed: break;
    }
    return kExitFailed;
}

}  // namespace
}  // namespace pellarine

#ifdef _WIN32
int wmain(int argc, wchar_t** argv) {
    return pellarine::Run(std::vector<std::wstring>(argv + 1, argv + argc));
}
#else
int main(int argc, char** argv) {
    std::vector<std::wstring> args;
    for (int i = 1; i < argc; ++i) args.push_back(pellarine::WideFromUtf8(argv[i]));
    return pellarine::Run(args);
}
#endif
