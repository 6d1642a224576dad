#pragma once
// Facts about the running program: another instance, its folder, its command line.

#include <string>

namespace pellarine::win32 {

// The program's name for its single-instance mutex (one per logon session).
inline constexpr wchar_t kSingleInstanceName[] = L"Local\\Dravik.Pellarine.SingleInstance";

// Holds a named mutex for as long as it lives. The first holder of a name in the session is the
// one instance; every later one sees that another instance runs.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const wchar_t* name = kSingleInstanceName);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
    bool AnotherInstanceRunning() const { return anotherInstance_; }

private:
    void* mutex_ = nullptr;
    bool anotherInstance_ = false;
};

// Takes the program's lock on the first call and keeps it for the life of the process; true when
// another instance of the program held it first.
bool AnotherInstanceRunning();

// The folder that holds the running executable, without a trailing backslash.
std::wstring ExecutableFolder();

// The argument text of this process's command line (see ArgumentText in core/CommandLine.h).
std::wstring CommandLineArgumentText();

}  // namespace pellarine::win32
