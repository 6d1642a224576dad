#pragma once
// The outcome of an operation that can fail: success, or a failure with the platform's own words for it.

#include <string>
#include <utility>

namespace pellarine {

class [[nodiscard]] Status {
public:
    static Status Ok() { return Status(); }
    static Status Failed(std::wstring detail) { return Status(std::move(detail), false); }

    bool ok() const { return ok_; }
    explicit operator bool() const { return ok_; }
    // Why it failed, in words a person can read (may be empty when the platform gave none).
    const std::wstring& detail() const { return detail_; }

private:
    Status() = default;
    Status(std::wstring detail, bool ok) : ok_(ok), detail_(std::move(detail)) {}
    bool ok_ = true;
    std::wstring detail_;
};

}  // namespace pellarine
