#include "platform/Win32SystemInfo.h"

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <iterator>

namespace pellarine::win32 {
namespace {

// Closes a handle when it goes out of scope.
class ScopedHandle {
public:
    explicit ScopedHandle(HANDLE handle) : handle_(handle) {}
    ~ScopedHandle() {
        if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    }
    ScopedHandle(const ScopedHandle&) = delete;
    ScopedHandle& operator=(const ScopedHandle&) = delete;
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

// The full path of a process's executable as the process reports it; empty when it cannot be asked
// (a system process, or one of another user).
std::wstring ImagePathOf(DWORD processId) {
    ScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
    if (!process.valid()) return {};
    wchar_t path[MAX_PATH * 4];
    DWORD length = static_cast<DWORD>(std::size(path));
    if (!QueryFullProcessImageNameW(process.get(), 0, path, &length)) return {};
    return std::wstring(path, length);
}

}  // namespace

std::optional<std::vector<RunningProcess>> Win32ProcessList::Snapshot() {
    ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid()) return std::nullopt;
    std::vector<RunningProcess> processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        const std::size_t field = std::size(entry.szExeFile);
        const wchar_t* begin = entry.szExeFile;
        const wchar_t* end = std::find(begin, begin + field, L'\0');
        if (end == begin + field) continue;  // a field without its NUL is passed over
        processes.push_back({std::wstring(begin, end), ImagePathOf(entry.th32ProcessID)});
    }
    return processes;
}

std::optional<std::uint64_t> Win32DiskSpace::TotalFreeBytes(const std::wstring& root) {
    ULARGE_INTEGER freeToCaller, total, totalFree;
    if (!GetDiskFreeSpaceExW(root.c_str(), &freeToCaller, &total, &totalFree)) return std::nullopt;
    return totalFree.QuadPart;
}

}  // namespace pellarine::win32
