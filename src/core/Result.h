#pragma once
// Errors as values, in one shape: an operation that can fail returns a Status (nothing to give back)
// or a Result<T> (a T on success); a failure carries the platform's own words for it either way.

#include <cassert>
#include <optional>
#include <string>
#include <utility>

#include "core/Status.h"

namespace pellarine {

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : value_(std::move(value)) {}  // NOLINT: a value converts to its success
    // A failed Status becomes the failed result; an ok Status carries no value to give.
    Result(Status failure) : failure_(std::move(failure)) { assert(!failure_.ok()); }  // NOLINT
    static Result Failed(std::wstring detail) { return Result(Status::Failed(std::move(detail))); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }

    T& value() { return *value_; }
    const T& value() const { return *value_; }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

    // Gives the value away (the result keeps a moved-from one).
    T Take() { return std::move(*value_); }
    // The value given away, or `fallback` after a failure.
    T TakeOr(T fallback) { return ok() ? Take() : std::move(fallback); }

    // Why it failed (empty on success, or when the platform gave no words).
    const std::wstring& detail() const { return failure_.detail(); }
    // The outcome without the value.
    Status status() const { return ok() ? Status::Ok() : failure_; }

private:
    std::optional<T> value_;
    Status failure_ = Status::Failed({});
};

}  // namespace pellarine
