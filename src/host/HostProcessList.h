#pragma once
// The process list of the native tools and tests: no processes to list, and file identity through
// std::filesystem, so that two spellings of one file (a second hard link, "." and ".." pieces,
// doubled separators) are found to be one.

#include "core/SystemInfo.h"

namespace pellarine::host {

class HostProcessList final : public ProcessList {
public:
    // Nothing: the native tools never look for a running game.
    std::optional<std::vector<RunningProcess>> Snapshot() override { return std::nullopt; }
    // Two files that exist by their identity (device and file number), others by their absolute,
    // normalised paths ("\" read as "/").
    bool SameFile(const std::wstring& first, const std::wstring& second) override;
};

}  // namespace pellarine::host
