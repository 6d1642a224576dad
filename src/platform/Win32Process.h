#pragma once
// Facts about the running program: another instance, its folder, its command line.

#include <string>

#include "platform/UniqueHandle.h"

namespace pellarine::win32 {

// The program's single-instance mutex lives in a private namespace whose boundary is the
// administrators' group: only an elevated process can create or open it, so no other user's program
// can take the name before Pellarine and make it end at every start. Setup and uninstaller look for
// it the same way. Where the system has no private namespaces (Wine: CreateBoundaryDescriptorW
// returns null) the mutex has the session name below, and a mutex of that name that belongs to
// neither the administrators nor this user (or that this process may not open) is someone else's:
// Pellarine starts all the same.
inline constexpr wchar_t kSingleInstanceNamespace[] = L"Dravik.Pellarine";
inline constexpr wchar_t kSingleInstanceObject[] = L"SingleInstance";
inline constexpr wchar_t kSingleInstanceName[] = L"Local\\Dravik.Pellarine.SingleInstance";

// Holds the instance mutex for as long as it lives. The first holder is the one instance; every
// later one sees that another instance runs. `privateNamespace` empty: the session name alone.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const wchar_t* fallbackName = kSingleInstanceName,
                                const wchar_t* privateNamespace = kSingleInstanceNamespace);
    ~SingleInstanceLock();
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
    bool AnotherInstanceRunning() const { return anotherInstance_; }
    // True when the mutex is in the private namespace, false when it has the session name.
    bool InPrivateNamespace() const { return namespace_ != nullptr; }

private:
    bool TakePrivate(const wchar_t* privateNamespace);
    void TakeFallback(const wchar_t* name);
    void* boundary_ = nullptr;
    void* namespace_ = nullptr;
    KernelHandle mutex_;  // closed before the namespace and the boundary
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
