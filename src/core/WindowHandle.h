#pragma once
// A native window as it crosses the layers (an HWND on Windows): the core and the windows' code
// hand it on without looking inside; only the platform turns it into its own type and back
// (platform/Win32WindowHandle.h).

#include <cstdint>

namespace pellarine {

enum class WindowHandle : std::uintptr_t {};

// No window: a box or a program without an owner.
inline constexpr WindowHandle kNoWindow{};

}  // namespace pellarine
