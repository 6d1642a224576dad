#pragma once
// (Windows) A real link to a folder under Wine: a Unix symbolic link, which Wine shows as a folder
// that is a reparse point (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT). Wine's
// CreateSymbolicLinkW makes nothing and it has no junctions, so the link is made by the host's own
// ln, which Wine starts like any program.

#include <windows.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <thread>

namespace pellarine::testing {

inline bool UnderWine() { return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr; }

// The host's path of a Windows path (wine_get_unix_file_name); empty outside Wine.
inline std::string HostPathOf(const std::wstring& path) {
    using Convert = char*(CDECL*)(const wchar_t*);
    const auto convert = reinterpret_cast<Convert>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    if (convert == nullptr) return {};
    char* converted = convert(path.c_str());
    if (converted == nullptr) return {};
    std::string text(converted);
    HeapFree(GetProcessHeap(), 0, converted);
    return text;
}

// Runs the host program `program` with `arguments` (host paths, each quoted by Windows' rules, as
// Wine splits them), then waits until `done` holds: Wine starts host programs without a process to
// wait for. False when it could not be started or `done` did not come within ten seconds.
template <class Done>
bool RunHostProgram(const wchar_t* program, std::initializer_list<std::string> arguments, Done done) {
    std::wstring commandLine = program;
    for (const std::string& argument : arguments) {
        commandLine += L" \"";
        for (char c : argument) commandLine += static_cast<wchar_t>(static_cast<unsigned char>(c));
        commandLine += L"\"";
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const std::wstring path = std::wstring(L"Z:") + program;
    if (!CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// `link`, a symbolic link to the folder `target`, for as long as the object lives (declare it after
// the test folder that holds it: the folder's clean-up cannot remove a link). Made() is false when
// it could not be made (or not under Wine).
class FolderLink {
public:
    FolderLink(std::wstring link, const std::wstring& target) : link_(std::move(link)) {
        const std::string from = HostPathOf(target), to = HostPathOf(link_);
        made_ = !from.empty() && !to.empty() &&
                RunHostProgram(L"/bin/ln", {"-s", from, to}, [this] { return Exists(); });
    }
    ~FolderLink() {
        if (made_) RunHostProgram(L"/bin/rm", {HostPathOf(link_)}, [this] { return !Exists(); });
    }
    FolderLink(const FolderLink&) = delete;
    FolderLink& operator=(const FolderLink&) = delete;
    bool Made() const { return made_; }

private:
    bool Exists() const { return GetFileAttributesW(link_.c_str()) != INVALID_FILE_ATTRIBUTES; }
    std::wstring link_;
    bool made_ = false;
};

}  // namespace pellarine::testing
