#pragma once
// Facts about the running program: another instance, its folder, its command line.

#include <string>

#include "platform/UniqueHandle.h"

namespace pellarine::win32 {

// The program's single-instance mutex has this session name. Pellarine runs as the player, so a
// private namespace bounded by the administrators' group is not open to it. A mutex of that name
// that belongs to neither the administrators nor this user (or that this process may not open) is
// someone else's: Pellarine starts all the same. The part of Pellarine that runs elevated for one
// change never takes it (it is no second start of the window).
inline constexpr wchar_t kSingleInstanceName[] = L"Local\\Dravik.Pellarine.SingleInstance";

// Holds the instance mutex for as long as it lives. The first holder is the one instance; every
// later one sees that another instance runs.
class SingleInstanceLock {
public:
    explicit SingleInstanceLock(const wchar_t* name = kSingleInstanceName);
    SingleInstanceLock(const SingleInstanceLock&) = delete;
    SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;
    bool AnotherInstanceRunning() const { return anotherInstance_; }

private:
    KernelHandle mutex_;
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
