#pragma once
// Free disk space as a test sets it: plenty unless told otherwise (std::nullopt: the system could
// not tell); every root asked about is noted.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/SystemInfo.h"

namespace pellarine::testing {

class FakeDiskSpace final : public DiskSpace {
public:
    std::optional<std::uint64_t> TotalFreeBytes(const std::wstring& root) override {
        asked.push_back(root);
        return freeBytes;
    }
    std::optional<std::uint64_t> freeBytes = std::uint64_t{100000} * 1048576;  // 100,000 MiB
    std::vector<std::wstring> asked;
};

}  // namespace pellarine::testing
