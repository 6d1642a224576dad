#pragma once
// A picture: a bitmap, an icon or a placeable metafile from the program's resources, which the
// framework paints over what lies beneath it. A bitmap or a metafile makes the control its own size
// at the window's DPI, whatever the row's size; an icon is made for the row's size. It is loaded
// when first painted. It never takes the focus; a release of the left button on it is a click.
// Free of windows.h.

#include <memory>

#include "platform/ui/Control.h"

namespace pellarine::ui {

struct LoadedPicture;  // platform/ui/Pictures.h

class Picture final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Picture;
    static constexpr std::wstring_view kKindName = L"Picture";

    Picture(Form& form, const ControlSpec& spec);
    ~Picture() override;

    PictureRef Resource() const { return resource_; }  // what it shows
    Border BorderStyle() const { return border_; }

    const KindTraits& Traits() const override;
    void Place() override;
    void Paint(const Canvas& canvas) const override;
    void PaintBeneath(const Canvas& canvas) const override { Paint(canvas); }

private:
    PixelPlace WindowPlace() const override;

    PictureRef resource_;
    Border border_;
    mutable std::unique_ptr<LoadedPicture> loaded_;  // for the window's DPI; loaded when first painted
};

}  // namespace pellarine::ui
