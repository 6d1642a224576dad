#include "platform/Win32Process.h"

#include <windows.h>

#include "core/CommandLine.h"

namespace pellarine::win32 {

SingleInstanceLock::SingleInstanceLock(const wchar_t* name) {
    mutex_ = CreateMutexW(nullptr, FALSE, name);
    // A mutex we cannot create at all (no rights on a name someone else made) also means that
    // someone else holds the name.
    anotherInstance_ = mutex_ == nullptr ? GetLastError() == ERROR_ACCESS_DENIED
                                         : GetLastError() == ERROR_ALREADY_EXISTS;
}

SingleInstanceLock::~SingleInstanceLock() {
    if (mutex_ != nullptr) CloseHandle(mutex_);
}

bool AnotherInstanceRunning() {
    static const SingleInstanceLock lock;
    return lock.AnotherInstanceRunning();
}

std::wstring ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring CommandLineArgumentText() {
    return ArgumentText(GetCommandLineW());
}

}  // namespace pellarine::win32
