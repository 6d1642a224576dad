#pragma once
// The one place where a WindowHandle becomes an HWND and back.

#include <windows.h>

#include <cstdint>

#include "core/WindowHandle.h"

namespace pellarine::win32 {

inline HWND ToHwnd(WindowHandle window) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window)); }

inline WindowHandle ToWindowHandle(HWND window) {
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window));
}

}  // namespace pellarine::win32
