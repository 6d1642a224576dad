#pragma once
// A small window framework. A window (Form) is a table of controls, each with a name, a kind, an
// index in a control array, a container (the window, a tab page, a frame or a picture box), a place
// and size in twips and its initial properties. The form creates the table in one loop in focus
// order; one window procedure forwards every message to the Form and Control objects, which raise
// the events (onClick, onMouseDown, ...) that the windows bind to their handlers.
//
// This header is free of windows.h, so the windows' own code stays plain C++.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Color.h"
#include "core/FocusOrder.h"

namespace pellarine::ui {

// Colours are core colour values (core/Color.h); a colour left unset is std::nullopt and gives the
// control its natural colour.
using pellarine::Color;
using pellarine::Rgb;
using pellarine::SystemColor;
using enum pellarine::SystemColorIndex;

// The plain colour a colour value stands for right now (system references through the platform).
Color ResolveColor(Color color);

enum class ControlKind {
    TabControl,     // pages; controls with a page are shown only while it is current
    CommandButton,
    Label,
    TextBox,
    OptionButton,   // the option buttons of one container form one group
    CheckBox,
    Frame,          // a container with an etched border and an optional caption
    Picture,        // shows a bitmap, an icon or a placeable metafile (a resource)
    PictureBox,     // a container with a background that can be cleared and drawn on
    Shape,          // a rectangle or rounded rectangle, filled and/or bordered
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
    int index = -1;                  // place in a control array; -1 for a single control
    std::wstring_view container;     // empty: the window itself
    int page = -1;                   // tab page, when the container is a tab control
    TwipsRect place;                 // relative to the container; width -1 on a label: sizes itself
    int focusOrder = -1;             // keyboard order; -1 for controls that never take part
    // Initial properties.
    bool visible = true;
    std::wstring_view text;
    std::wstring_view tooltip;
    std::optional<Color> foreColor;
    std::optional<Color> backColor;
    bool transparent = false;        // a label that shows what lies beneath it
    Border border = Border::None;
    TextAlign align = TextAlign::Left;
    FontSpec font;
    PictureRef picture;
    ShapeStyle shape = ShapeStyle::Rectangle;
    std::optional<Color> fillColor;    // shapes: unset leaves the inside open
    std::optional<Color> borderColor;  // shapes: unset draws no border
    bool isDefault = false;          // command button pressed by Enter
    bool isCancel = false;           // command button pressed by Escape
    bool inFront = false;            // lies in front of the other controls of its container
    int tabCount = 0;                // tab control: number of tabs
};

enum MouseButtons : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftKeys : int { kShiftKey = 1, kCtrlKey = 2, kAltKey = 4 };

struct MouseEvent {
    int button = 0;  // the button that changed (down, up), or the buttons held (move)
    int shift = 0;   // ShiftKeys held
    int x = 0, y = 0;  // twips, relative to the control
};

class Form;

// One control of a window. Properties are set through it; events are raised through its callbacks.
class Control {
public:
    Control(Form& form, const ControlSpec& spec);
    ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    std::wstring_view Name() const { return name_; }
    int Index() const { return index_; }
    ControlKind Kind() const { return kind_; }
    Form& Owner() const { return form_; }
    Control* Container() const { return container_; }
    int Page() const { return page_; }

    std::wstring Text() const;  // caption or text
    void SetText(std::wstring_view text);
    std::wstring Tooltip() const { return tooltip_; }
    void SetTooltip(std::wstring_view text);

    bool Visible() const { return visible_; }  // its own Visible property
    void SetVisible(bool visible);
    bool IsShown() const;  // visible, its page current and every container shown
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    // Option button selected, check box ticked. Selecting an option clears the others of its group.
    bool Value() const;
    void SetValue(bool value);

    std::optional<Color> ForeColor() const { return foreColor_; }
    void SetForeColor(std::optional<Color> color);
    std::optional<Color> BackColor() const { return backColor_; }
    void SetBackColor(std::optional<Color> color);
    bool Underlined() const { return underline_; }
    void SetUnderlined(bool underline);

    void SetFocus();
    bool HasFocus() const;
    // Clicks the control as the keyboard does (option buttons are selected, check boxes toggled).
    void PerformClick();
    bool IsDefault() const;

    // Place and size in twips, relative to the container.
    TwipsRect Place() const { return place_; }

    // Tab control: pages are addressed by their indices whether or not their tabs are shown.
    void SetTabCaption(int tab, std::wstring_view caption);
    std::wstring TabCaption(int tab) const;
    int CurrentTab() const { return currentTab_; }
    void SetCurrentTab(int tab);  // a change raises onTabClick, as the user's change does
    void SetTabVisible(int tab, bool visible);
    bool TabVisible(int tab) const;

    // Picture box drawing, in pixels of its inside; the drawing stays until cleared.
    double ScaleWidth() const;
    double ScaleHeight() const;
    void Clear();                                              // fills with the background colour
    void DrawLine(int x1, int y1, int x2, int y2, Color color);  // end point not drawn
    void DrawBox(int x1, int y1, int x2, int y2, Color color, bool filled);  // both corners inside
    void Refresh();

    void* NativeHandle() const { return hwnd_; }

    // True when the last click came from a mouse release over the control, false when it came
    // from the keyboard (Enter on the default button, Space on the focused button) or from code.
    bool LastClickByMouse() const { return lastClickByMouse_; }

    std::function<void()> onClick;
    std::function<void(int previousTab)> onTabClick;
    std::function<void(const MouseEvent&)> onMouseDown;
    std::function<void(const MouseEvent&)> onMouseUp;
    std::function<void(const MouseEvent&)> onMouseMove;
    std::function<void()> onGotFocus;
    std::function<void()> onLostFocus;

private:
    friend class Form;
    friend struct ControlAccess;
    friend struct FormAccess;

    void ChangeTab(int tab);  // makes `tab` current and raises onTabClick when it changed
    void RaiseClick(bool byMouse);
    void RebuildTabs();
    void RegisterTool();

    Form& form_;
    std::wstring name_;
    int index_;
    ControlKind kind_;
    Control* container_ = nullptr;
    int page_;
    TwipsRect place_;
    int focusOrder_;
    int depth_ = 0;
    bool inFront_ = false;
    bool visible_;
    bool enabled_ = true;
    bool value_ = false;
    std::wstring text_;
    std::wstring tooltip_;
    std::optional<Color> foreColor_;
    std::optional<Color> backColor_;
    bool transparent_;
    Border border_;
    TextAlign align_;
    FontSpec font_;
    std::wstring fontFace_;
    PictureRef picture_;
    ShapeStyle shape_;
    std::optional<Color> fillColor_;
    std::optional<Color> borderColor_;
    bool isCancel_;
    bool autoSize_ = false;
    bool underline_ = false;
    bool lastClickByMouse_ = false;
    bool releasingMouse_ = false;
    bool toolRegistered_ = false;  // inside the native control's handling of a button release
    int buttonsDown_ = 0;
    // Tab control.
    std::vector<std::wstring> tabCaptions_;
    std::vector<bool> tabVisible_;
    int currentTab_ = 0;
    // Native resources, owned.
    void* hwnd_ = nullptr;
    void* picture_handle_ = nullptr;  // HBITMAP, HICON or HENHMETAFILE
    void* surface_ = nullptr;         // picture box drawing: HBITMAP
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    void* brush_ = nullptr;           // background brush handed to the native control
    Color brushColor_ = 0;
    void* originalProc_ = nullptr;    // the native class's window procedure (subclassed controls)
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

// A window built from a control table. Derive from it, bind handlers to the controls, and call
// Create; Create runs Load().
class Form {
public:
    Form();
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    // Creates the window (hidden, centred on the screen) and its controls, in focus order, then
    // runs Load(). `owner` makes it an owned window (shown above the owner, not in the task bar).
    void Create(const FormSpec& spec, std::span<const ControlSpec> controls, Form* owner = nullptr);
    bool IsCreated() const { return hwnd_ != nullptr; }
    Form* Owner() const { return owner_; }

    Control* FindControl(std::wstring_view name, int index = -1) const;
    // The control of that name and index; ends the program with a message when there is none,
    // which is a fault in the window's own code.
    Control& Get(std::wstring_view name, int index = -1) const;
    const std::vector<std::unique_ptr<Control>>& Controls() const { return controls_; }

    void Show();
    void Hide();
    bool IsShown() const;
    // Shows the window modally over `owner`, which takes no input meanwhile; returns when the
    // window has been closed (Close, or the user's close command).
    void ShowModal(Form& owner);
    // Destroys the window and its controls; the object may be created again.
    void Close();

    void SetCaption(std::wstring_view caption);
    std::wstring Caption() const;

    // The one command button that Enter presses (nullptr: none). Making one the default takes
    // that state from the one before.
    void SetDefaultButton(Control* button);
    Control* DefaultButton() const { return defaultButton_; }

    // Enter: clicks the focused command button, else the default button when it is shown and
    // enabled. Escape: clicks the cancel button. Tab and Shift+Tab move the focus.
    void PressEnter();
    void PressEscape();
    void MoveFocus(bool backwards);

    int TwipsToPixelsX(int twips) const;
    int TwipsToPixelsY(int twips) const;
    int PixelsToTwipsX(int pixels) const;
    int PixelsToTwipsY(int pixels) const;

    void* NativeHandle() const { return hwnd_; }

    // Raised by the user's close command; when not set, the window just closes.
    std::function<void()> onUnload;

    // Shows and hides the controls after a change of tab, visibility or container.
    void UpdateVisibility();

protected:
    virtual void Load() {}

private:
    friend class Control;
    friend struct FormAccess;

    void CreateControl(Control& control);
    void ApplyZOrder();
    int IndexOf(const Control& control) const;  // its place in controls_, -1 for none
    std::vector<FocusCandidate> FocusCandidates() const;
    void MoveInGroup(Control& option, bool backwards);
    void ReleaseControls();
    Control* lastFocus_ = nullptr;
    void* FontFor(const Control& control, bool underline);

    void* hwnd_ = nullptr;
    Form* owner_ = nullptr;
    bool modal_ = false;
    Color backColor_ = SystemColor(kColorButtonFace);
    int dpiX_ = 96, dpiY_ = 96;
    std::vector<std::unique_ptr<Control>> controls_;  // in focus order (creation order)
    std::vector<Control*> zOrder_;                    // bottom to top
    Control* defaultButton_ = nullptr;
    void* tooltip_ = nullptr;
    void* backBrush_ = nullptr;
    struct CachedFont;
    std::vector<std::unique_ptr<CachedFont>> fonts_;
    void* icon_ = nullptr;
    void* smallIcon_ = nullptr;
    std::wstring defaultFontFace_;  // the platform's message font, read once
    double defaultFontPoints_ = 0;
    bool defaultFontBold_ = false;
};

// Runs the event loop until a WM_QUIT arrives; returns its exit code. (Closing the main window
// ends the program directly.)
int RunEventLoop();

}  // namespace pellarine::ui
