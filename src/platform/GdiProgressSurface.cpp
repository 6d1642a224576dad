/*
 * Drawing calls change a bitmap held in a memory DC and invalidate the matching part of the box,
 * and a window subclass copies the bitmap to the screen on the next WM_PAINT. Clear,
 * HorizontalLine and FilledBox all go through Fill, while PixelAt reads the bitmap's memory
 * directly. The subclass keeps a plain pointer to the surface, so the object must stay alive until
 * its destructor or the window's end removes the subclass.
 */
#include "platform/GdiProgressSurface.h"

#include <commctrl.h>

namespace pellarine::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 0x5072;  // any number unique to this subclass

COLORREF Resolve(OleColor color) {
    if ((color & 0xFF000000u) == kSystemColorFlag) return GetSysColor(static_cast<int>(color & 0xFFFFFFu));
    return color & 0xFFFFFFu;
}

}  // namespace

GdiProgressSurface::GdiProgressSurface(HWND pictureBox, OleColor background)
    : box_(pictureBox), background_(Resolve(background)) {
    RECT client{};
    GetClientRect(box_, &client);
    width_ = client.right - client.left;
    height_ = client.bottom - client.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    // CreateDIBSection refuses a zero size, so an empty box still gets a 1 by 1 bitmap; width_ and
    // height_ stay 0, so Clear draws nothing.
    info.bmiHeader.biWidth = width_ > 0 ? width_ : 1;
    info.bmiHeader.biHeight = -(height_ > 0 ? height_ : 1);  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(box_);
    memory_ = CreateCompatibleDC(screen);
    bitmap_ = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(box_, screen);
    bits_ = static_cast<const std::uint32_t*>(bits);
    previousBitmap_ = SelectObject(memory_, bitmap_);
    Clear();
    SetWindowSubclass(box_, PaintProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

GdiProgressSurface::~GdiProgressSurface() {
    if (IsWindow(box_)) RemoveWindowSubclass(box_, PaintProc, kSubclassId);
    // A bitmap cannot be deleted while a DC holds it, so the first one goes back in before
    // DeleteObject.
    SelectObject(memory_, previousBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(memory_);
}

OleColor GdiProgressSurface::ResolveSystemColor(std::uint32_t index) const {
    return GetSysColor(static_cast<int>(index));
}

void GdiProgressSurface::Fill(int left, int top, int right, int bottom, OleColor color) {
    if (right <= left || bottom <= top) return;
    const RECT area{left, top, right, bottom};
    HBRUSH brush = CreateSolidBrush(color & 0xFFFFFFu);
    FillRect(memory_, &area, brush);
    DeleteObject(brush);
    InvalidateRect(box_, &area, FALSE);
}

void GdiProgressSurface::Clear() {
    Fill(0, 0, width_, height_, background_);
}

void GdiProgressSurface::HorizontalLine(int x1, int y, int x2, OleColor color) {
    Fill(x1, y, x2, y + 1, color);
}

// Both corners are included, whereas Fill leaves out its right and bottom edges: (2, 3, 2, 3)
// becomes Fill(2, 3, 3, 4), one pixel.
void GdiProgressSurface::FilledBox(int x1, int y1, int x2, int y2, OleColor color) {
    Fill(x1, y1, x2 + 1, y2 + 1, color);
}

OleColor GdiProgressSurface::PixelAt(int x, int y) const {
    if (bits_ == nullptr || x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
    // GDI may still hold drawing calls in a batch; they must reach the bitmap before its memory is
    // read.
    GdiFlush();
    const std::uint32_t bgrx = bits_[y * width_ + x];
    // Swaps red and blue: a stored 0x00112233 comes back as 0x00332211.
    return ((bgrx >> 16) & 0xFF) | (bgrx & 0xFF00) | ((bgrx & 0xFF) << 16);
}

LRESULT CALLBACK GdiProgressSurface::PaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR self) {
    auto* surface = reinterpret_cast<GdiProgressSurface*>(self);
    switch (message) {
        // Claims the erasing is done, since WM_PAINT covers the client area; erasing first would
        // flicker.
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            BitBlt(dc, 0, 0, surface->width_, surface->height_, surface->memory_, 0, 0, SRCCOPY);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(window, PaintProc, kSubclassId);
            break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace pellarine::win32
