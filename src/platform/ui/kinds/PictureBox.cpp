#include "platform/ui/kinds/PictureBox.h"

#include <algorithm>

#include "platform/ui/ControlPainting.h"
#include "platform/ui/NativeParts.h"
#include "platform/ui/Pictures.h"

namespace pellarine::ui {
namespace {

constexpr KindTraits kPictureBox{.windowClass = kPaintedClass, .takesFocus = false, .clicks = Clicks::OnRelease};

}  // namespace

struct PictureBox::Surface {
    win32::UniqueBitmap bitmap;
    int width = 0, height = 0;
};

PictureBox::PictureBox(Form& form, const ControlSpec& spec)
    : Control(form, spec), border_(spec.border), surface_(std::make_unique<Surface>()) {}

PictureBox::~PictureBox() = default;

const KindTraits& PictureBox::Traits() const { return kPictureBox; }

// A fresh surface of its size, cleared.
void PictureBox::Made() {
    const PixelPlace place = TablePlace();
    surface_->width = std::max(place.width, 1);
    surface_->height = std::max(place.height, 1);
    surface_->bitmap.Reset(CreateCompatibleBitmap(win32::ScopedGetDC(nullptr), surface_->width, surface_->height));
    Clear();
}

// The drawing is kept at the new size.
void PictureBox::Place() {
    const PixelPlace place = TablePlace();
    PlaceWindow(place);
    const int width = std::max(place.width, 1);
    const int height = std::max(place.height, 1);
    if (width == surface_->width && height == surface_->height) return;
    win32::UniqueBitmap resized =
        surface_->bitmap ? ResizedBitmap(surface_->bitmap.Get(), surface_->width, surface_->height, width, height)
                         : win32::UniqueBitmap(CreateCompatibleBitmap(win32::ScopedGetDC(nullptr), width, height));
    if (!resized) return;
    surface_->bitmap = std::move(resized);
    surface_->width = width;
    surface_->height = height;
}

double PictureBox::ScaleWidth() const { return surface_->width; }
double PictureBox::ScaleHeight() const { return surface_->height; }

namespace {

// Draws on a bitmap for as long as it lives.
class SurfaceDC {
public:
    explicit SurfaceDC(HBITMAP bitmap) : dc_(nullptr), select_(dc_, bitmap) {}
    operator HDC() const { return dc_; }

private:
    win32::MemoryDC dc_;
    win32::ScopedSelect select_;
};

}  // namespace

void PictureBox::Clear() {
    if (!surface_->bitmap) return;
    {
        SurfaceDC dc(surface_->bitmap.Get());
        const RECT rect{0, 0, surface_->width, surface_->height};
        FillSolid(dc, rect, BackgroundOf(*this));
    }
    if (const HWND window = WindowOf(*this)) InvalidateRect(window, nullptr, FALSE);
}

void PictureBox::DrawLine(int x1, int y1, int x2, int y2, Color color) {
    if (!surface_->bitmap) return;
    SurfaceDC dc(surface_->bitmap.Get());
    win32::UniquePen pen(CreatePen(PS_SOLID, 1, ResolveColor(color)));
    win32::ScopedSelect selected(dc, pen.Get());
    MoveToEx(dc, x1, y1, nullptr);
    LineTo(dc, x2, y2);
}

void PictureBox::DrawBox(int x1, int y1, int x2, int y2, Color color, bool filled) {
    if (!surface_->bitmap) return;
    SurfaceDC dc(surface_->bitmap.Get());
    const RECT rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
    if (filled) {
        FillSolid(dc, rect, ResolveColor(color));
    } else {
        win32::UniqueBrush brush(CreateSolidBrush(ResolveColor(color)));
        FrameRect(dc, &rect, brush.Get());
    }
}

void PictureBox::Paint(const Canvas& canvas) const {
    const HDC dc = canvas.dc;
    RECT rect;
    GetClientRect(WindowOf(*this), &rect);
    if (surface_->bitmap) {
        win32::MemoryDC source(dc);
        win32::ScopedSelect selected(source, surface_->bitmap.Get());
        BitBlt(dc, 0, 0, surface_->width, surface_->height, source, 0, 0, SRCCOPY);
    } else {
        FillSolid(dc, rect, BackgroundOf(*this));
    }
    if (border_ == Border::Single) FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

}  // namespace pellarine::ui
