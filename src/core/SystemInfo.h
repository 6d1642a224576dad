#pragma once
// What the installer asks of the machine besides files: the running processes and free disk space.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pellarine {

struct RunningProcess {
    // The process list's executable field, up to its first NUL (a bare file name on NT-family systems).
    std::wstring exeFile;
    // The executable's full path as the process itself reports it; empty when it cannot be asked.
    std::wstring imagePath;
};

class ProcessList {
public:
    virtual ~ProcessList() = default;
    // Every process running now; nothing when no snapshot could be taken.
    virtual std::optional<std::vector<RunningProcess>> Snapshot() = 0;
};

class DiskSpace {
public:
    virtual ~DiskSpace() = default;
    // Total free bytes on the disk of `root` ("c:\"), not only those free to this user; nothing
    // when the query fails.
    virtual std::optional<std::uint64_t> TotalFreeBytes(const std::wstring& root) = 0;
};

}  // namespace pellarine
