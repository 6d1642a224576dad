#include "platform/ui/kinds/Picture.h"

#include "platform/ui/ControlPainting.h"
#include "platform/ui/NativeParts.h"
#include "platform/ui/Pictures.h"

namespace pellarine::ui {
namespace {

constexpr KindTraits kPicture{.windowClass = kPaintedClass, .takesFocus = false, .clicks = Clicks::OnRelease};

// The pixels a single border takes from the size, both sides together.
int BorderPixels(Border border) { return border == Border::Single ? 2 : 0; }

}  // namespace

Picture::Picture(Form& form, const ControlSpec& spec)
    : Control(form, spec), resource_(spec.picture), border_(spec.border) {}

Picture::~Picture() = default;

const KindTraits& Picture::Traits() const { return kPicture; }

// Its size measured from the resource's header, without loading it.
Control::PixelPlace Picture::WindowPlace() const {
    PixelPlace place = TablePlace();
    PictureArea area{.width = place.width,
                     .height = place.height,
                     .border = BorderPixels(border_),
                     .dpiX = Owner().TwipsToPixelsX(1440),
                     .dpiY = Owner().TwipsToPixelsY(1440)};
    MeasurePicture(resource_, area);
    place.width = area.width;
    place.height = area.height;
    return place;
}

// What was loaded for another DPI goes.
void Picture::Place() {
    PlaceWindow(WindowPlace());
    loaded_.reset();
}

void Picture::Paint(const Canvas& canvas) const {
    const HDC dc = canvas.dc;
    RECT rect;
    GetClientRect(WindowOf(*this), &rect);
    PaintBackdrop(dc, *this);
    RECT inside = rect;
    const int border = BorderPixels(border_);
    if (border) {
        FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        InflateRect(&inside, -1, -1);
    }
    if (!loaded_) {
        // For the place it has and the window's DPI.
        PictureArea area{.width = rect.right - rect.left,
                         .height = rect.bottom - rect.top,
                         .border = border,
                         .dpiX = Owner().TwipsToPixelsX(1440),
                         .dpiY = Owner().TwipsToPixelsY(1440)};
        loaded_ = std::make_unique<LoadedPicture>(LoadPicture(resource_, area));
    }
    DrawPicture(dc, *loaded_, inside);
}

}  // namespace pellarine::ui
