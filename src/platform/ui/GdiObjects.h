#pragma once
// Owners for GDI: brushes, pens, fonts, bitmaps, icons and metafiles that delete themselves, and
// scoped device contexts (a window's DC, a memory DC, an object selected for a while, a surface
// to paint off screen that shows at once when done).

#include <windows.h>

#include <algorithm>

#include "platform/UniqueHandle.h"

namespace pellarine::win32 {

template <class T>
struct GdiObjectTraits {
    using Handle = T;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static bool Close(Handle h) { return DeleteObject(h) != 0; }
};
using UniqueBrush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueHandle<GdiObjectTraits<HPEN>>;
using UniqueFont = UniqueHandle<GdiObjectTraits<HFONT>>;
using UniqueBitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;

struct IconTraits {
    using Handle = HICON;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static bool Close(Handle h) { return DestroyIcon(h) != 0; }
};
using UniqueIcon = UniqueHandle<IconTraits>;

struct MetafileTraits {
    using Handle = HMETAFILE;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static bool Close(Handle h) { return DeleteMetaFile(h) != 0; }
};
using UniqueMetafile = UniqueHandle<MetafileTraits>;

// A window that is destroyed with its owner object (the form's tooltip).
struct WindowTraits {
    using Handle = HWND;
    static Handle Invalid() { return nullptr; }
    static bool IsValid(Handle h) { return h != nullptr; }
    static bool Close(Handle h) { return DestroyWindow(h) != 0; }
};
using UniqueWindow = UniqueHandle<WindowTraits>;

// The DC of a window (of the screen for nullptr), released when it goes out of scope.
class ScopedGetDC {
public:
    explicit ScopedGetDC(HWND window) : window_(window), dc_(GetDC(window)) {}
    ~ScopedGetDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    ScopedGetDC(const ScopedGetDC&) = delete;
    ScopedGetDC& operator=(const ScopedGetDC&) = delete;
    HDC Get() const { return dc_; }
    operator HDC() const { return dc_; }

private:
    HWND window_;
    HDC dc_;
};

// A memory DC that matches `like` (the screen for nullptr), deleted when it goes out of scope.
class MemoryDC {
public:
    explicit MemoryDC(HDC like) : dc_(CreateCompatibleDC(like)) {}
    ~MemoryDC() {
        if (dc_) DeleteDC(dc_);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    HDC Get() const { return dc_; }
    operator HDC() const { return dc_; }

private:
    HDC dc_;
};

// Selects an object into a DC for as long as it lives, then selects the one before back.
class ScopedSelect {
public:
    ScopedSelect(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~ScopedSelect() {
        if (previous_) SelectObject(dc_, previous_);
    }
    ScopedSelect(const ScopedSelect&) = delete;
    ScopedSelect& operator=(const ScopedSelect&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// Saves a DC's state (clipping, origin, selections) and restores it when it goes out of scope.
class ScopedSaveDC {
public:
    explicit ScopedSaveDC(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}
    ~ScopedSaveDC() {
        if (saved_) RestoreDC(dc_, saved_);
    }
    ScopedSaveDC(const ScopedSaveDC&) = delete;
    ScopedSaveDC& operator=(const ScopedSaveDC&) = delete;

private:
    HDC dc_;
    int saved_;
};

// A surface to paint a control off screen, without flicker: a memory DC with a bitmap of the
// given size; when it goes out of scope the drawing is copied to `target` in one step. Given an
// area of the target, the bitmap covers that area alone and is drawn on in the target's own
// coordinates.
class OffscreenPaint {
public:
    OffscreenPaint(HDC target, int width, int height) : OffscreenPaint(target, RECT{0, 0, width, height}) {}
    OffscreenPaint(HDC target, const RECT& area)
        : target_(target),
          area_(area),
          dc_(target),
          bitmap_(CreateCompatibleBitmap(target, std::max<LONG>(area.right - area.left, 1),
                                         std::max<LONG>(area.bottom - area.top, 1))),
          select_(dc_, bitmap_.Get()) {
        SetViewportOrgEx(dc_, -area.left, -area.top, nullptr);
    }
    ~OffscreenPaint() {
        BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top, dc_, area_.left,
               area_.top, SRCCOPY);
    }
    OffscreenPaint(const OffscreenPaint&) = delete;
    OffscreenPaint& operator=(const OffscreenPaint&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC target_;
    RECT area_;
    MemoryDC dc_;
    UniqueBitmap bitmap_;
    ScopedSelect select_;
};

}  // namespace pellarine::win32
