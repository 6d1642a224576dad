// A stand-in for Myst IV ("myst4.exe") and Uru ("uruexplorer.exe"), so the language switch can be
// tried and tested without the games. It writes down how it was started, shows a small window that
// says which game and language it would be (shown as it was asked to be, minimized for a game
// start, then restored after a moment so it can be read), and ends by itself.
//
// The record goes to %PELLARINE_FAKEGAME_RECORD%, or next to the program as "<name>.record.txt":
// UTF-8 lines "name=value" for game, exe, pid, workingFolder, showWindow (the show value the starter
// asked for, or "default"), arguments, Lang and Product_Language (from the 32-bit registry view,
// each line only when the value exists), and for Myst IV one "folder=" or "file=" line per entry of
// the install folder's "data" folder.
//
// Modes: PELLARINE_FAKEGAME_QUICK=1 ends right after the record, without a window (after
// PELLARINE_FAKEGAME_PAUSE_MS milliseconds, when given); the argument --stay or
// PELLARINE_FAKEGAME_STAY=1 keeps it running until its window is closed or the process is ended (for
// trying the "Myst IV is running" refusal). It ends with the exit code PELLARINE_FAKEGAME_EXIT (0
// when not given), so that it can stand in for Pellarine's elevated part too.

#include <windows.h>

#include <string>
#include <vector>

namespace {

constexpr UINT_PTR kEndTimer = 1;
constexpr UINT_PTR kRestoreTimer = 2;
constexpr UINT kLifetimeMs = 8000;
constexpr UINT kRestoreMs = 800;

std::wstring Environment(const wchar_t* name) {
    wchar_t buffer[1024];
    const DWORD length = GetEnvironmentVariableW(name, buffer, 1024);
    return length > 0 && length < 1024 ? std::wstring(buffer, length) : std::wstring();
}

std::wstring FolderOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring NameOf(const std::wstring& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring Lower(std::wstring text) {
    CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// A string value from the registry's 32-bit view, where the games keep their keys.
bool ReadString(const wchar_t* key, const wchar_t* name, std::wstring& value) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &handle) != ERROR_SUCCESS) {
        return false;
    }
    DWORD type = 0, size = 0;
    bool found = RegQueryValueExW(handle, name, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_SZ;
    if (found) {
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
        size = static_cast<DWORD>(buffer.size() * sizeof(wchar_t));
        found = RegQueryValueExW(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer.data()), &size) ==
                ERROR_SUCCESS;
        if (found) value = buffer.data();
    }
    RegCloseKey(handle);
    return found;
}

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, bytes.data(), length, nullptr, nullptr);
    return bytes;
}

struct Start {
    std::wstring exe;
    bool isMyst = false;
    bool isUntilUru = false;
    std::wstring workingFolder;
    std::wstring showWindow;
    std::wstring arguments;
    bool hasLang = false, hasProductLanguage = false;
    std::wstring lang, productLanguage;
    std::vector<std::wstring> dataEntries;  // "folder=german", "file=xspanish"
};

Start Observe() {
    Start start;
    wchar_t path[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 2);
    start.exe.assign(path, length);
    start.isMyst = Lower(NameOf(start.exe)) == L"myst4.exe";

    wchar_t folder[MAX_PATH * 2];
    const DWORD folderLength = GetCurrentDirectoryW(MAX_PATH * 2, folder);
    start.workingFolder.assign(folder, folderLength);

    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    start.showWindow = (info.dwFlags & STARTF_USESHOWWINDOW) ? std::to_wstring(info.wShowWindow) : L"default";

    // Everything after the program's own name.
    const std::wstring commandLine = GetCommandLineW();
    std::size_t at = 0;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        at = commandLine.find(L'"', 1);
        at = at == std::wstring::npos ? commandLine.size() : at + 1;
    } else {
        at = commandLine.find(L' ');
        if (at == std::wstring::npos) at = commandLine.size();
    }
    while (at < commandLine.size() && commandLine[at] == L' ') ++at;
    start.arguments = commandLine.substr(at);

    start.hasLang = ReadString(L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Uru - Ages beyond Myst",
                               L"Lang", start.lang);
    start.hasProductLanguage =
        ReadString(L"Software\\Ubisoft\\Myst IV - Revelation\\1", L"Product_Language", start.productLanguage);

    if (start.isMyst) {
        const std::wstring data = FolderOf(FolderOf(start.exe)) + L"\\data\\";
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((data + L"*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                const std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                const bool isFolder = found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
                start.dataEntries.push_back((isFolder ? L"folder=" : L"file=") + name);
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
    } else {
        const std::wstring marker = FolderOf(start.exe) + L"\\Unt\u00ECl Uru Uninstall.exe";
        start.isUntilUru = GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    return start;
}

std::wstring GameName(const Start& start) {
    return start.isMyst ? L"myst4" : start.isUntilUru ? L"untiluru" : L"uru";
}

// Written under a temporary name and then renamed, so a reader never sees half a record.
void WriteRecord(const Start& start) {
    std::wstring target = Environment(L"PELLARINE_FAKEGAME_RECORD");
    if (target.empty()) target = start.exe + L".record.txt";
    std::wstring text = L"game=" + GameName(start) + L"\r\nexe=" + start.exe + L"\r\npid=" +
                        std::to_wstring(GetCurrentProcessId()) + L"\r\nworkingFolder=" +
                        start.workingFolder + L"\r\nshowWindow=" + start.showWindow + L"\r\narguments=" +
                        start.arguments + L"\r\n";
    if (start.hasLang) text += L"Lang=" + start.lang + L"\r\n";
    if (start.hasProductLanguage) text += L"Product_Language=" + start.productLanguage + L"\r\n";
    for (const std::wstring& entry : start.dataEntries) text += entry + L"\r\n";

    const std::wstring temporary = target + L".tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    const std::string bytes = Utf8(text);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
}

std::wstring LanguageName(const std::wstring& value) {
    const std::wstring lower = Lower(value);
    const struct { const wchar_t* code; const wchar_t* name; const wchar_t* english; } languages[] = {
        {L"de", L"german", L"German"},   {L"en", L"english", L"English"}, {L"fr", L"french", L"French"},
        {L"es", L"spanish", L"Spanish"}, {L"it", L"italian", L"Italian"}, {L"nl", L"dutch", L"Dutch"},
    };
    for (const auto& language : languages) {
        if (lower == language.code || lower == language.name) return language.english;
    }
    return L"an unknown language (\"" + value + L"\")";
}

std::wstring Description(const Start& start, bool stays) {
    std::wstring text;
    if (start.isMyst) {
        text = L"Myst IV: Revelation would start now, in ";
        text += start.hasProductLanguage ? LanguageName(start.productLanguage) : L"no language (no Product_Language)";
        text += L".";
        std::wstring enabled;
        for (const std::wstring& entry : start.dataEntries) {
            if (entry.rfind(L"folder=", 0) == 0 && entry.size() > 7 && entry[7] != L'x') {
                enabled += (enabled.empty() ? L"" : L", ") + entry.substr(7);
            }
        }
        text += L"\r\nEnabled language folders: " + (enabled.empty() ? std::wstring(L"none") : enabled) + L".";
    } else {
        text = start.isUntilUru ? L"Until Uru would start now, in " : L"Uru would start now, in ";
        text += start.hasLang ? LanguageName(start.lang) : L"no language (no Lang)";
        text += L".";
    }
    text += L"\r\nStarted in: " + start.workingFolder;
    text += stays ? L"\r\nThis stand-in keeps running until you close it."
                  : L"\r\nThis stand-in closes by itself in a few seconds.";
    return text;
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_TIMER:
            if (wParam == kEndTimer) DestroyWindow(window);
            if (wParam == kRestoreTimer) {
                // Started minimized, as the games are; come up after a moment so it can be read.
                KillTimer(window, kRestoreTimer);
                if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
            }
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    const Start start = Observe();
    WriteRecord(start);
    // The exit code the stand-in ends with (the elevated part's, when it stands in for that).
    const int exitCode = _wtoi(Environment(L"PELLARINE_FAKEGAME_EXIT").c_str());
    if (Environment(L"PELLARINE_FAKEGAME_QUICK") == L"1") {
        Sleep(static_cast<DWORD>(_wtoi(Environment(L"PELLARINE_FAKEGAME_PAUSE_MS").c_str())));
        return exitCode;
    }
    const bool stays = start.arguments.find(L"--stay") != std::wstring::npos ||
                       Environment(L"PELLARINE_FAKEGAME_STAY") == L"1";

    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"PellarineFakeGame";
    RegisterClassW(&windowClass);

    const std::wstring title = start.isMyst ? L"Myst IV: Revelation (stand-in)"
                               : start.isUntilUru ? L"Until Uru (stand-in)"
                                                  : L"Uru (stand-in)";
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, title.c_str(),
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                                  CW_USEDEFAULT, 560, 140, nullptr, nullptr, instance, nullptr);
    if (!window) {
        // No display: a staying stand-in still has to be there to be found.
        if (stays) Sleep(INFINITE);
        return exitCode;
    }
    HWND text = CreateWindowExW(0, L"STATIC", Description(start, stays).c_str(), WS_CHILD | WS_VISIBLE, 16, 16, 520,
                                100, window, nullptr, instance, nullptr);
    SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    if (!stays) SetTimer(window, kEndTimer, kLifetimeMs, nullptr);
    SetTimer(window, kRestoreTimer, kRestoreMs, nullptr);
    ShowWindow(window, showCommand);
    UpdateWindow(window);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return exitCode;
}
