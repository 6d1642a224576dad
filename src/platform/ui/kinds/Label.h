#pragma once
// A label: text the framework paints, wrapped at ordinary spaces, left, centred or right; a
// transparent one shows what lies beneath it, and one whose row is -1 twips wide takes the width
// of its text. It never takes the focus; a release of the left button on it is a click (a link).
// Screen readers see it as static text. Free of windows.h.

#include "platform/ui/Control.h"

namespace pellarine::ui {

class Label final : public Control {
public:
    static constexpr ControlKind kKind = ControlKind::Label;
    static constexpr std::wstring_view kKindName = L"Label";

    Label(Form& form, const ControlSpec& spec);

    bool Transparent() const { return transparent_; }
    TextAlign Alignment() const { return align_; }
    bool SizesToText() const { return sizesToText_; }

    const KindTraits& Traits() const override;
    void Place() override;
    void Paint(const Canvas& canvas) const override;

private:
    PixelPlace WindowPlace() const override;
    void TextChanged() override;
    int TextWidth() const;
    void SizeToText();

    bool transparent_;
    TextAlign align_;
    bool sizesToText_;
};

}  // namespace pellarine::ui
