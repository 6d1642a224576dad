#pragma once
// Owners of Win32 handles. A UniqueHandle holds one handle and releases it by itself when it goes
// out of scope, the way its traits say: CloseHandle for kernel objects, FindClose for a listing,
// RegCloseKey for a registry key, DeleteObject for a GDI object (see GdiObjects.h).

#include <windows.h>

#include <utility>

namespace pellarine::win32 {

// Traits: `Handle` the handle type, `Invalid()` the value that owns nothing, `IsValid(h)`, and
// `Close(h)` that releases a valid handle and tells whether the system did.
template <class Traits>
class UniqueHandle {
public:
    using Handle = typename Traits::Handle;

    UniqueHandle() = default;
    explicit UniqueHandle(Handle handle) : handle_(handle) {}
    ~UniqueHandle() { Close(); }
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.Release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) Reset(other.Release());
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    bool Valid() const { return Traits::IsValid(handle_); }
    explicit operator bool() const { return Valid(); }
    Handle Get() const { return handle_; }

    // Releases what it holds and gives the place for a new handle, for functions that return
    // their handle through a pointer (RegOpenKeyExW).
    Handle* Put() {
        Close();
        return &handle_;
    }
    // Gives the handle up without releasing it.
    Handle Release() { return std::exchange(handle_, Traits::Invalid()); }
    void Reset(Handle handle = Traits::Invalid()) {
        Close();
        handle_ = handle;
    }
    // Releases the handle now; false when the system refused (for a file, its last data may not
    // have been written). Holding nothing is no failure.
    bool Close() {
        if (!Valid()) return true;
        const bool closed = Traits::Close(handle_);
        handle_ = Traits::Invalid();
        return closed;
    }

private:
    Handle handle_ = Traits::Invalid();
};

// A kernel object: files, processes, threads, snapshots, events. CreateFileW fails with
// INVALID_HANDLE_VALUE and most others with null; neither is owned.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static bool Close(Handle h) { return CloseHandle(h) != 0; }
};
using KernelHandle = UniqueHandle<KernelHandleTraits>;

// A FindFirstFileW listing.
struct FindHandleTraits {
    using Handle = HANDLE;
    static Handle Invalid() { return INVALID_HANDLE_VALUE; }
    static bool IsValid(Handle h) { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static bool Close(Handle h) { return FindClose(h) != 0; }
};
using FindHandle = UniqueHandle<FindHandleTraits>;

// An open registry key.
struct RegistryKeyTraits {
    using Handle = HKEY;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static bool Close(Handle h) { return RegCloseKey(h) == ERROR_SUCCESS; }
};
using RegistryKey = UniqueHandle<RegistryKeyTraits>;

}  // namespace pellarine::win32
