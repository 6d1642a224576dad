#pragma once
// The rows of a window's control table, and the values a control's events carry. A window's
// layout is a table of ControlSpec rows in twips (see Form.h); this header holds the row and what
// its fields can be. The order of the rows is the window's focus order: Tab goes from a control
// that takes the focus to the next such row. Free of windows.h.

#include <optional>
#include <string_view>

#include "core/Color.h"

namespace pellarine::ui {

// Colours are core colour values (core/Color.h); a colour left unset is std::nullopt and gives the
// control its natural colour.
using pellarine::Color;
using pellarine::Rgb;
using pellarine::SystemColor;
using enum pellarine::SystemColorIndex;

// The plain colour a colour value stands for right now (system references through the platform).
Color ResolveColor(Color color);

// The kinds of control; each is a class of its own in platform/ui/kinds/, named as here.
enum class ControlKind {
    TabControl,  // pages; controls with a page are shown only while it is current
    CommandButton,
    Label,
    TextBox,
    OptionButton,  // the option buttons of one container form one group
    CheckBox,
    Frame,       // a container with an etched border and an optional caption
    Picture,     // shows a bitmap, an icon or a placeable metafile (a resource)
    PictureBox,  // a container with a background that can be cleared and drawn on
    Shape,       // a rectangle or rounded rectangle, filled and/or bordered
};

enum class PictureKind { None, Bitmap, Icon, Metafile };
struct PictureRef {
    PictureKind kind = PictureKind::None;
    int resourceId = 0;
};

enum class TextAlign { Left, Center, Right };
enum class ShapeStyle { Rectangle, RoundedRectangle };
enum class Border { None, Single };

struct FontSpec {
    std::wstring_view face;  // empty: the window's default font
    double points = 0;
    bool bold = false;
};

struct TwipsRect {
    int left = 0, top = 0, width = 0, height = 0;
};

// One row of a window's control table. Fields that a row leaves out keep these defaults.
struct ControlSpec {
    std::wstring_view name;
    ControlKind kind = ControlKind::Label;
    int index = -1;               // place in a control array; -1 for a single control
    std::wstring_view container;  // empty: the window itself
    int page = -1;                // tab page, when the container is a tab control
    TwipsRect place;              // relative to the container; width -1 on a label: sizes itself
    // Initial properties.
    bool visible = true;
    std::wstring_view text;
    std::wstring_view tooltip;
    std::optional<Color> foreColor;
    std::optional<Color> backColor;
    bool transparent = false;  // a label that shows what lies beneath it
    Border border = Border::None;
    TextAlign align = TextAlign::Left;
    FontSpec font;
    PictureRef picture;
    ShapeStyle shape = ShapeStyle::Rectangle;
    std::optional<Color> fillColor;    // shapes: unset leaves the inside open
    std::optional<Color> borderColor;  // shapes: unset draws no border
    bool isDefault = false;            // command button pressed by Enter
    bool isCancel = false;             // command button pressed by Escape
    bool inFront = false;              // lies in front of the other controls of its container
    int tabCount = 0;                  // tab control: number of tabs
};

// The outside of a window: caption, inside size in twips, colours, icon.
struct FormSpec {
    std::wstring_view caption;
    int clientWidth = 0;   // twips
    int clientHeight = 0;  // twips
    Color backColor = SystemColor(kColorButtonFace);
    int iconResourceId = 0;
    bool showInTaskbar = true;
};

enum MouseButtons : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftKeys : int { kShiftKey = 1, kCtrlKey = 2, kAltKey = 4 };

struct MouseEvent {
    int button = 0;    // the button that changed (down, up), or the buttons held (move)
    int shift = 0;     // ShiftKeys held
    int x = 0, y = 0;  // twips, relative to the control
};

// Where a click came from: a mouse release over the control, or the keyboard and code (Enter on
// the default button, Space on the focused button, PerformClick).
enum class ClickSource { Mouse, Keyboard };

}  // namespace pellarine::ui
