#pragma once
// A picture box: a container with a background, and a drawing surface of its size in pixels that
// can be cleared and drawn on with lines and boxes; the drawing stays until cleared, and follows the
// box to another DPI. It never takes the focus; a release of the left button on it is a click.
// Free of windows.h.

#include <memory>

#include "platform/ui/Control.h"

namespace pellarine::ui {

class PictureBox final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::PictureBox;
    static constexpr std::wstring_view kKindName = L"PictureBox";

    PictureBox(Form& form, const ControlSpec& spec);
    ~PictureBox() override;

    Border BorderStyle() const { return border_; }

    // Drawing, in pixels of its inside.
    double ScaleWidth() const;
    double ScaleHeight() const;
    void Clear();                                                            // fills with the background colour
    void DrawLine(int x1, int y1, int x2, int y2, Color color);              // end point not drawn
    void DrawBox(int x1, int y1, int x2, int y2, Color color, bool filled);  // both corners inside

    const KindTraits& Traits() const override;
    void Made() override;
    void Place() override;
    void Paint(const Canvas& canvas) const override;
    void PaintBeneath(const Canvas& canvas) const override { Paint(canvas); }

private:
    struct Surface;  // the drawing, a bitmap of the box's size

    void BackColorChanged() override { Clear(); }

    Border border_;
    std::unique_ptr<Surface> surface_;
};

}  // namespace pellarine::ui
