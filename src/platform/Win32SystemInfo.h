#pragma once
// The running processes (Toolhelp32, with each process's own image path), whether two paths name one
// file (volume serial and file index), and free disk space.

#include "core/SystemInfo.h"

namespace pellarine::win32 {

class Win32ProcessList final : public ProcessList {
public:
    std::optional<std::vector<RunningProcess>> Snapshot() override;
    bool SameFile(const std::wstring& first, const std::wstring& second) override;
};

class Win32DiskSpace final : public DiskSpace {
public:
    std::optional<std::uint64_t> TotalFreeBytes(const std::wstring& root) override;
};

}  // namespace pellarine::win32
