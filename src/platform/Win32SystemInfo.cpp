#include "platform/Win32SystemInfo.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

#include "platform/UniqueHandle.h"

namespace pellarine::win32 {
namespace {

// The full path of a process's executable as the process reports it; empty when it cannot be asked
// (a system process, or one of another user).
std::wstring ImagePathOf(DWORD processId) {
    KernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.Valid()) return {};
    wchar_t path[MAX_PATH * 4];
    DWORD length = static_cast<DWORD>(std::size(path));
    if (!QueryFullProcessImageNameW(process.Get(), 0, path, &length)) return {};
    return std::wstring(path, length);
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// "c:\..." (or "c:/...") and "\\server\share\..." (also "\\?\..."); a bare name or a path relative to
// the current drive or folder is not a full path.
bool IsFullPath(const std::wstring& path) {
    if (path.size() >= 3 && ((path[0] >= L'a' && path[0] <= L'z') || (path[0] >= L'A' && path[0] <= L'Z')) &&
        path[1] == L':' && IsSeparator(path[2]))
        return true;
    return path.size() >= 3 && IsSeparator(path[0]) && IsSeparator(path[1]);
}

// Letter case aside, the way the file system ignores it (the system's upper-case table, not only
// the Latin letters).
bool SameText(const std::wstring& first, const std::wstring& second) {
    return CompareStringOrdinal(first.data(), static_cast<int>(first.size()), second.data(),
                                static_cast<int>(second.size()), TRUE) == CSTR_EQUAL;
}

struct FileIdentity {
    DWORD volumeSerial;
    std::uint64_t fileIndex;
    bool operator==(const FileIdentity&) const = default;
};

// The volume and file index of an existing file or folder; nothing when it cannot be opened.
std::optional<FileIdentity> IdentityOf(const std::wstring& path) {
    // No data access and every sharing mode: a running program's own image opens as well.
    KernelHandle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.Valid()) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.Get(), &info)) return std::nullopt;
    return FileIdentity{info.dwVolumeSerialNumber,
                        (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
}

// One call of a function that fills a buffer and returns the length, or the size it needs.
template <typename Fill>
std::optional<std::wstring> Filled(Fill fill) {
    const DWORD needed = fill(nullptr, 0);
    if (needed == 0) return std::nullopt;
    std::wstring text(needed, L'\0');
    const DWORD length = fill(text.data(), needed);
    if (length == 0 || length >= needed) return std::nullopt;
    text.resize(length);
    return text;
}

// The full path with "\" separators, doubled ones and "." and ".." folded away, and short names
// made long where the file exists.
std::wstring NormalisedPath(const std::wstring& path) {
    const std::optional<std::wstring> full = Filled(
        [&](wchar_t* buffer, DWORD size) { return GetFullPathNameW(path.c_str(), size, buffer, nullptr); });
    if (!full) return path;
    const std::optional<std::wstring> longPath =
        Filled([&](wchar_t* buffer, DWORD size) { return GetLongPathNameW(full->c_str(), buffer, size); });
    return longPath ? *longPath : *full;
}

}  // namespace

std::optional<std::vector<RunningProcess>> Win32ProcessList::Snapshot() {
    KernelHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.Valid()) return std::nullopt;
    std::vector<RunningProcess> processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more; more = Process32NextW(snapshot.Get(), &entry)) {
        const std::size_t field = std::size(entry.szExeFile);
        const wchar_t* begin = entry.szExeFile;
        const wchar_t* end = std::find(begin, begin + field, L'\0');
        if (end == begin + field) continue;  // a field without its NUL is passed over
        processes.push_back({std::wstring(begin, end), ImagePathOf(entry.th32ProcessID)});
    }
    return processes;
}

bool Win32ProcessList::SameFile(const std::wstring& first, const std::wstring& second) {
    if (!IsFullPath(first) || !IsFullPath(second)) return SameText(first, second);
    const std::optional<FileIdentity> a = IdentityOf(first);
    const std::optional<FileIdentity> b = IdentityOf(second);
    if (a && b) return *a == *b;
    return SameText(NormalisedPath(first), NormalisedPath(second));
}

std::optional<std::uint64_t> Win32DiskSpace::TotalFreeBytes(const std::wstring& root) {
    ULARGE_INTEGER freeToCaller, total, totalFree;
    if (!GetDiskFreeSpaceExW(root.c_str(), &freeToCaller, &total, &totalFree)) return std::nullopt;
    return totalFree.QuadPart;
}

}  // namespace pellarine::win32
