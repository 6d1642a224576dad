#pragma once
// The gradient progress bar's surface on a picture box: the bar is drawn into a bitmap of the box's
// size, which the box paints whenever it is asked to, so the bar survives being covered.

#include <windows.h>

#include "core/ProgressBar.h"

namespace pellarine::win32 {

class GdiProgressSurface final : public ProgressSurface {
public:
    // `background` is the box's background colour, plain or a system colour reference.
    GdiProgressSurface(HWND pictureBox, OleColor background);
    ~GdiProgressSurface() override;
    GdiProgressSurface(const GdiProgressSurface&) = delete;
    GdiProgressSurface& operator=(const GdiProgressSurface&) = delete;

    double ScaleWidth() const override { return width_; }
    double ScaleHeight() const override { return height_; }
    OleColor ResolveSystemColor(std::uint32_t index) const override;
    void Clear() override;
    void HorizontalLine(int x1, int y, int x2, OleColor color) override;
    void FilledBox(int x1, int y1, int x2, int y2, OleColor color) override;

    // The colour of one pixel of the bitmap, as &H00BBGGRR.
    OleColor PixelAt(int x, int y) const;

private:
    void Fill(int left, int top, int right, int bottom, OleColor color);
    static LRESULT CALLBACK PaintProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                      DWORD_PTR self);

    HWND box_;
    int width_ = 0;
    int height_ = 0;
    COLORREF background_;
    HDC memory_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    const std::uint32_t* bits_ = nullptr;
};

}  // namespace pellarine::win32
