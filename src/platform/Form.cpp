/*
 * Builds windows from tables of control descriptions and runs them on Win32. Form::Create makes
 * the Control objects, links them to their containers, creates their windows as direct children of
 * the form, then sets stacking and visibility and calls Load. Some kinds are drawn here in windows
 * of an own class, the others are native windows with a replaced procedure; both kinds pass
 * through FormAccess::HandleCommon, which turns messages into the controls' handlers. A Control
 * outlives its window: hwnd_ becomes null when the window goes, and code that may run after a
 * handler tests it. Places are kept in twips and converted with the screen's resolution.
 */
#include "platform/Form.h"

#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include "platform/Win32Libraries.h"
#include "platform/Win32MessageBoxes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace pellarine::ui {

// One font for each mix of face, size, weight and underline. A window given a font by WM_SETFONT
// does not own it, so the handles stay in the form's cache until ReleaseControls deletes them.
struct Form::CachedFont {
    std::wstring face;
    double points;
    bool bold;
    bool underline;
    HFONT font;
};

namespace {

constexpr wchar_t kFormClass[] = L"PellarineForm";
constexpr wchar_t kPaintedClass[] = L"PellarinePainted";

HWND H(void* handle) { return static_cast<HWND>(handle); }

// kNoColor stands for "not set" and gives the system colour the caller names as the default.
COLORREF Resolve(Color color, int systemDefault) {
    if (color == kNoColor) return GetSysColor(systemDefault);
    return static_cast<COLORREF>(ResolveColor(color));
}

// The kinds drawn by PaintContent in windows of kPaintedClass. They receive their Control pointer
// at creation, while the other kinds are native windows subclassed afterwards. Many branches below
// depend on this split.
bool IsPainted(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
        case ControlKind::Frame:
        case ControlKind::Picture:
        case ControlKind::PictureBox:
        case ControlKind::Shape: return true;
        default: return false;
    }
}

// The kinds MoveFocus may stop at. The painted kinds are not among them, so the Tab key passes
// them by.
bool TakesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::TabControl:
        case ControlKind::CommandButton:
        case ControlKind::TextBox:
        case ControlKind::OptionButton:
        case ControlKind::CheckBox: return true;
        default: return false;
    }
}

int ShiftState(WPARAM flags) {
    int shift = 0;
    if (flags & MK_SHIFT) shift |= kShiftKey;
    if (flags & MK_CONTROL) shift |= kCtrlKey;
    // The flags of a mouse message tell of Shift and Ctrl but not of Alt, so the key itself is
    // asked; a negative result means it is down.
    if (GetKeyState(VK_MENU) < 0) shift |= kAltKey;
    return shift;
}

int HeldButtons(WPARAM flags) {
    int buttons = 0;
    if (flags & MK_LBUTTON) buttons |= kLeftButton;
    if (flags & MK_RBUTTON) buttons |= kRightButton;
    if (flags & MK_MBUTTON) buttons |= kMiddleButton;
    return buttons;
}

// A memory surface to paint a control without flicker.
class OffscreenPaint {
public:
    OffscreenPaint(HDC target, int width, int height)
        : target_(target), width_(width), height_(height) {
        dc_ = CreateCompatibleDC(target);
        // Made from the target and not from dc_: a new memory DC holds a one-pixel monochrome
        // bitmap, and a bitmap compatible with that would have no colours. The size is at least 1
        // because a zero width or height would also give a monochrome bitmap.
        bitmap_ = CreateCompatibleBitmap(target, std::max(width, 1), std::max(height, 1));
        old_ = SelectObject(dc_, bitmap_);
    }
    // The copy to the window happens here, so the object must be destroyed before EndPaint. The
    // old bitmap goes back into the DC first, since a bitmap that is still selected cannot be
    // deleted.
    ~OffscreenPaint() {
        BitBlt(target_, 0, 0, width_, height_, dc_, 0, 0, SRCCOPY);
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }

private:
    HDC target_;
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Answers WM_PAINT: `paint` draws the whole client area off screen, which then shows at once.
template <class Paint>
void PaintOffscreen(HWND hwnd, Paint paint) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT rect;
    GetClientRect(hwnd, &rect);
    {
        // The inner block ends the surface's life, and so shows the picture, while the DC from
        // BeginPaint is still valid.
        OffscreenPaint offscreen(dc, rect.right, rect.bottom);
        paint(offscreen.dc());
    }
    EndPaint(hwnd, &ps);
}

// An opaque text call without text fills the rectangle and needs no brush. It leaves the DC's
// background colour changed.
void FillSolid(HDC dc, const RECT& rect, COLORREF color) {
    SetBkColor(dc, color);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
}

LRESULT CALLBACK FormProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK PaintedProc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK SubclassProc(HWND, UINT, WPARAM, LPARAM);

void RegisterClasses() {
    static bool registered = false;
    if (registered) return;
    // Classes are registered once per process; later forms return above.
    registered = true;
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_TAB_CLASSES | ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    WNDCLASSEXW form{};
    form.cbSize = sizeof(form);
    form.lpfnWndProc = FormProc;
    form.hInstance = GetModuleHandleW(nullptr);
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // The form's class has no background brush, so Dispatch fills the background itself at
    // WM_ERASEBKGND.
    form.lpszClassName = kFormClass;
    RegisterClassExW(&form);

    WNDCLASSEXW painted{};
    painted.cbSize = sizeof(painted);
    // Any change of size redraws the whole control, since wrapped text, edges and stretched
    // pictures depend on the full size.
    painted.style = CS_HREDRAW | CS_VREDRAW;
    painted.lpfnWndProc = PaintedProc;
    painted.hInstance = GetModuleHandleW(nullptr);
    painted.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    painted.lpszClassName = kPaintedClass;
    RegisterClassExW(&painted);
}

// The control behind a window of our own classes or subclassed by us (set before any message
// that reaches these procedures).
Control* ControlOf(HWND hwnd) {
    // Null before the pointer is stored and again after WM_NCDESTROY or the Control's destructor
    // has cleared it; the window procedures then fall back to DefWindowProcW.
    return reinterpret_cast<Control*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

}  // namespace

Color ResolveColor(Color color) {
    // The whole 24 bits are the index: one the system does not know gives black, never another colour.
    if (color & kSystemColorFlag) return static_cast<Color>(GetSysColor(static_cast<int>(color & 0x00FFFFFFu)));
    // An ordinary colour keeps its low 24 bits, so the result can be passed to GDI as it is.
    return color & 0x00FFFFFFu;
}

// Reaches the private parts of Control and Form from the window procedures.
struct ControlAccess {
    static Control& Of(Control& c) { return c; }
};

// The window procedures' way into Control and Form. Messages to the form go through Dispatch,
// those to a control through HandleCommon, and the painting routines are shared by WM_PAINT and by
// controls that show what lies beneath them.
struct FormAccess {
    static LRESULT Dispatch(Form& form, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void Notify(Form& form, const NMHDR& header);
    static LRESULT ControlColor(Form& form, HDC dc, HWND child);

    // The form's control with that window, or nullptr for any other window.
    static Control* Find(const Form& form, HWND hwnd) {
        if (!hwnd) return nullptr;
        for (auto& c : form.controls_) {
            if (c->hwnd_ == hwnd) return c.get();
        }
        return nullptr;
    }

    // Called as the window goes. The Control lives on, and its methods see from the null hwnd_
    // that there is no window to talk to.
    static void Detach(Control& c) { c.hwnd_ = nullptr; }
    static WNDPROC Original(const Control& c) { return reinterpret_cast<WNDPROC>(c.originalProc_); }

    static Form* FromHandle(HWND hwnd) { return reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); }

    // The colour that a control sees behind it: its container's background.
    static COLORREF BackdropColor(const Control& control) {
        // Climbs the containers until one settles the colour: a tab control gives the button face,
        // a container with a colour of its own gives that, and the top gives the form's colour. A
        // label in an uncoloured frame on a tab page thus gets the button face.
        const Control* container = control.container_;
        if (!container || container->kind_ == ControlKind::TabControl) {
            if (container) return GetSysColor(COLOR_BTNFACE);
            return Resolve(control.form_.backColor_, COLOR_BTNFACE);
        }
        if (container->backColor_ != kNoColor) return ResolveColor(container->backColor_);
        return BackdropColor(*container);
    }

    static COLORREF BackgroundOf(const Control& control) {
        if (control.backColor_ != kNoColor) return ResolveColor(control.backColor_);
        return BackdropColor(control);
    }

    // Paints, into `dc` whose origin is `control`'s top-left corner, what lies beneath it: the
    // window's background and every painted control lower in the Z order.
    static void PaintBackdrop(HDC dc, const Control& control) {
        // Both controls are measured in the form's coordinates, the space they share, and the
        // differences are then taken relative to this control's corner.
        Form& form = control.form_;
        RECT own;
        GetClientRect(H(control.hwnd_), &own);
        FillSolid(dc, own, Resolve(form.backColor_, COLOR_BTNFACE));
        RECT ownOnForm = own;
        MapWindowPoints(H(control.hwnd_), H(form.hwnd_), reinterpret_cast<POINT*>(&ownOnForm), 2);
        // zOrder_ runs from the bottom to the top, so what lies lower is painted first and the
        // loop can stop at the control itself. Native controls other than the tab control, and
        // labels, are left out.
        for (Control* below : form.zOrder_) {
            if (below == &control) break;
            if (!below->hwnd_ || !IsWindowVisible(H(below->hwnd_))) continue;
            RECT belowOnForm;
            GetClientRect(H(below->hwnd_), &belowOnForm);
            MapWindowPoints(H(below->hwnd_), H(form.hwnd_), reinterpret_cast<POINT*>(&belowOnForm), 2);
            RECT overlap;
            if (!IntersectRect(&overlap, &ownOnForm, &belowOnForm)) continue;
            // The offset of the lower control from this one. With this control at 100, 50 and the
            // lower one at 80, 40 it is -20, -10, so the lower one's point 20, 10 lands on this
            // one's corner.
            const int dx = belowOnForm.left - ownOnForm.left;
            const int dy = belowOnForm.top - ownOnForm.top;
            if (below->kind_ == ControlKind::TabControl) {
                RECT page = belowOnForm;
                OffsetRect(&page, -ownOnForm.left, -ownOnForm.top);
                FillSolid(dc, page, GetSysColor(COLOR_BTNFACE));
            } else if (IsPainted(below->kind_) && below->kind_ != ControlKind::Label) {
                // Saves clip region and origin, so that neither carries over to the next control
                // in the loop.
                const int saved = SaveDC(dc);
                // Must come before the origin moves: the rectangle is in this control's
                // coordinates, and after the shift it would clip in the wrong place.
                IntersectClipRect(dc, overlap.left - ownOnForm.left, overlap.top - ownOnForm.top,
                                  overlap.right - ownOnForm.left, overlap.bottom - ownOnForm.top);
                POINT origin;
                OffsetViewportOrgEx(dc, dx, dy, &origin);
                // May come back to PaintBackdrop when the lower control is itself see-through.
                // That ends, because a nested call stops at a control lower in the stack than the
                // one before.
                PaintContent(dc, *below);
                RestoreDC(dc, saved);
            }
        }
    }

    // Draws at the DC's origin and not at the window's place, so the same code serves the
    // control's own WM_PAINT and PaintBackdrop, which moves the origin first. Just the size is
    // taken from the window, which must therefore exist.
    static void PaintContent(HDC dc, Control& c) {
        RECT rect;
        GetClientRect(H(c.hwnd_), &rect);
        switch (c.kind_) {
            case ControlKind::Label: {
                if (c.transparent_) PaintBackdrop(dc, c);
                else FillSolid(dc, rect, BackgroundOf(c));
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, c.enabled_ ? Resolve(c.foreColor_, COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
                const HGDIOBJ oldFont = SelectObject(dc, static_cast<HFONT>(c.form_.FontFor(c, c.underline_)));
                // DT_NOPREFIX shows "&" as it stands instead of underlining the letter after it.
                UINT format = DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS;
                if (c.align_ == TextAlign::Center) format |= DT_CENTER;
                if (c.align_ == TextAlign::Right) format |= DT_RIGHT;
                DrawTextW(dc, c.text_.c_str(), static_cast<int>(c.text_.size()), &rect, format);
                SelectObject(dc, oldFont);
                break;
            }
            case ControlKind::Frame: {
                FillSolid(dc, rect, BackgroundOf(c));
                const HGDIOBJ oldFont = SelectObject(dc, static_cast<HFONT>(c.form_.FontFor(c, false)));
                SIZE textSize{};
                // Measured on fixed letters, so the height of a line does not depend on the
                // caption.
                GetTextExtentPoint32W(dc, L"Ag", 2, &textSize);
                RECT edge = rect;
                if (!c.text_.empty()) edge.top += textSize.cy / 2;
                if (edge.bottom - edge.top < 2) edge.bottom = edge.top + 2;
                DrawEdge(dc, &edge, EDGE_ETCHED, BF_RECT);
                if (!c.text_.empty()) {
                    SIZE caption{};
                    GetTextExtentPoint32W(dc, c.text_.c_str(), static_cast<int>(c.text_.size()), &caption);
                    // 120 twips are 8 pixels at 96 dots per inch. The cleared box starts 2 pixels
                    // before the text and ends 2 after it, which breaks the edge line around the
                    // caption; a long caption stops short of the frame's right side and gets an
                    // ellipsis.
                    const int left = c.form_.TwipsToPixelsX(120);
                    RECT textRect{left - 2, 0, std::min<LONG>(left + caption.cx + 2, rect.right - 2), textSize.cy};
                    FillSolid(dc, textRect, BackgroundOf(c));
                    SetBkMode(dc, TRANSPARENT);
                    SetTextColor(dc, c.enabled_ ? Resolve(c.foreColor_, COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
                    RECT inner = textRect;
                    inner.left += 2;
                    DrawTextW(dc, c.text_.c_str(), static_cast<int>(c.text_.size()), &inner,
                              DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
                }
                SelectObject(dc, oldFont);
                break;
            }
            case ControlKind::Picture: {
                PaintBackdrop(dc, c);
                RECT inside = rect;
                if (c.border_ == Border::Single) {
                    FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                    // The picture is drawn inside the one-pixel border. CreateControl adds 2
                    // pixels to the size of a bordered bitmap or metafile for this.
                    InflateRect(&inside, -1, -1);
                }
                PaintPicture(dc, c, inside);
                break;
            }
            case ControlKind::PictureBox: {
                // What DrawLine and DrawBox have put into the surface is copied as it is. The
                // border goes over it on the window and does not become part of the surface.
                if (c.surface_) {
                    HDC source = CreateCompatibleDC(dc);
                    const HGDIOBJ old = SelectObject(source, static_cast<HBITMAP>(c.surface_));
                    BitBlt(dc, 0, 0, c.surfaceWidth_, c.surfaceHeight_, source, 0, 0, SRCCOPY);
                    SelectObject(source, old);
                    DeleteDC(source);
                } else {
                    FillSolid(dc, rect, BackgroundOf(c));
                }
                if (c.border_ == Border::Single) FrameRect(dc, &rect, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
                break;
            }
            case ControlKind::Shape: {
                PaintBackdrop(dc, c);
                // With no fill or border colour a stock object stands in. Stock objects belong to
                // the system, so the code after the drawing deletes a brush or pen only when it
                // was created here.
                HBRUSH brush = c.fillColor_ == kNoColor ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                                                        : CreateSolidBrush(ResolveColor(c.fillColor_));
                HPEN pen = c.borderColor_ == kNoColor ? static_cast<HPEN>(GetStockObject(NULL_PEN))
                                                      : CreatePen(PS_INSIDEFRAME, 1, ResolveColor(c.borderColor_));
                const HGDIOBJ oldBrush = SelectObject(dc, brush);
                const HGDIOBJ oldPen = SelectObject(dc, pen);
                // A null pen leaves the right and bottom edge unpainted; widen the box to make up.
                const int extra = c.borderColor_ == kNoColor ? 1 : 0;
                if (c.shape_ == ShapeStyle::RoundedRectangle) {
                    // RoundRect takes the width and height of the corner's ellipse. A shape 100 by
                    // 40 gives 20 here, so its corners have a radius of 10 pixels.
                    const int radius = std::min(rect.right, rect.bottom) / 2;
                    RoundRect(dc, 0, 0, rect.right + extra, rect.bottom + extra, radius, radius);
                } else {
                    Rectangle(dc, 0, 0, rect.right + extra, rect.bottom + extra);
                }
                // The old objects go back first, because a brush or pen must not be deleted while
                // it is selected.
                SelectObject(dc, oldBrush);
                SelectObject(dc, oldPen);
                if (c.fillColor_ != kNoColor) DeleteObject(brush);
                if (c.borderColor_ != kNoColor) DeleteObject(pen);
                break;
            }
            default: break;
        }
    }

    // The tab control's look: a strip of raised tabs along its right edge, captions running down
    // the strip (their tops facing outward, like the spines of books on a shelf), beside a raised
    // page in the button-face colour; the same on every platform and theme. The native control
    // keeps the captions, the selection and the keyboard; clicks are placed by the strip below.
    static int TabDepth(const Control& c) { return c.form_.TwipsToPixelsX(290); }

    static RECT PageRect(const Control& c) {
        RECT client;
        GetClientRect(H(c.hwnd_), &client);
        // The strip is cut from the right side: 290 twips come to 19 pixels at 96 dots per inch,
        // and the rest is the page.
        client.right -= TabDepth(c);
        return client;
    }

    // The place of the tab shown at `position`. The strip is divided by the number of tabs the
    // control has, shown or not, so hiding one keeps the others' length; the shown ones close up.
    static RECT TabRect(const Control& c, int position) {
        const RECT page = PageRect(c);
        RECT client;
        GetClientRect(H(c.hwnd_), &client);
        const int inset = c.form_.TwipsToPixelsY(60);
        // At least 1, so that a control without tabs does not divide by zero.
        const int count = std::max<int>(1, static_cast<int>(c.tabCaptions_.size()));
        // At 96 dots per inch the inset is 4 pixels. A height of 308 with three tabs gives a
        // length of 100, and position 1 then runs from 104 to 204. Pixels left over by the
        // division stay empty at the end.
        const int length = (client.bottom - 2 * inset) / count;
        return RECT{page.right, inset + position * length, client.right - 1, inset + (position + 1) * length};
    }

    static int TabAt(const Control& c, POINT at) {
        // Asks the native control, which holds just the shown tabs. The result is therefore a
        // position among those and not an index into tabCaptions_; -1 means no tab lies there.
        const int count = static_cast<int>(SendMessageW(H(c.hwnd_), TCM_GETITEMCOUNT, 0, 0));
        for (int position = 0; position < count; ++position) {
            RECT r = TabRect(c, position);
            // Reaches as far over the page's edge as PaintTabs draws the selected tab.
            r.left -= 2;
            if (PtInRect(&r, at)) return position;
        }
        return -1;
    }

    static void ClickTab(Control& c, POINT at) {
        const int position = TabAt(c, at);
        HWND tabs = H(c.hwnd_);
        // The focus is taken even when the click hits the page or the selected tab.
        SetFocus(tabs);
        if (position < 0 || position == static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0))) return;
        SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(position), 0);
        // TCM_SETCURSEL changes the selection without telling the parent, so the notice is sent by
        // hand. A click then takes the same way as a change by keyboard: Dispatch, Notify,
        // ChangeTab.
        NMHDR header{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), static_cast<UINT>(TCN_SELCHANGE)};
        SendMessageW(GetParent(tabs), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
    }

    static void PaintTabs(HDC dc, Control& c) {
        HWND tabs = H(c.hwnd_);
        RECT client;
        GetClientRect(tabs, &client);
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        FillSolid(dc, client, Resolve(c.form_.backColor_, COLOR_BTNFACE));
        RECT page = PageRect(c);
        FillSolid(dc, page, face);
        DrawEdge(dc, &page, EDGE_RAISED, BF_RECT);
        const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
        // Seven parts button face to three parts shadow, channel by channel: 240 and 160 give
        // (1680 + 480) / 10 = 216, a little darker than the selected tab.
        const COLORREF unselected = RGB((GetRValue(face) * 7 + GetRValue(shadow) * 3) / 10,
                                        (GetGValue(face) * 7 + GetGValue(shadow) * 3) / 10,
                                        (GetBValue(face) * 7 + GetBValue(shadow) * 3) / 10);
        // The caption font, turned to run down the strip.
        LOGFONTW turned{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(tabs, WM_GETFONT, 0, 0)), sizeof(turned), &turned);
        // Angles count in tenths of a degree, anticlockwise, so 2700 turns the text by 270 degrees
        // and it reads downward. Escapement and orientation must be equal in GDI's default
        // graphics mode.
        turned.lfEscapement = turned.lfOrientation = 2700;
        HFONT font = CreateFontIndirectW(&turned);
        const HGDIOBJ oldFont = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        const int count = static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0));
        const int selected = static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
        // Positions here are those of the shown tabs, the same numbering that TabRect and TabAt
        // use.
        for (int i = 0; i < count; ++i) {
            RECT r = TabRect(c, i);
            const bool isSelected = i == selected;
            if (isSelected) {
                r.top -= 2;
                r.bottom += 2;
                r.left -= 2;  // over the page's edge, so the tab and its page are one
            } else {
                // Two pixels shorter on the outer side, so the selected tab stands out beyond its
                // neighbours.
                r.right -= 2;
            }
            FillSolid(dc, r, isSelected ? face : unselected);
            DrawEdge(dc, &r, EDGE_RAISED, BF_TOP | BF_RIGHT | BF_BOTTOM | BF_SOFT);
            if (!isSelected) {
                // Draws the page's right edge along a tab that is not selected, as the boundary
                // between it and the page.
                RECT seam{r.left, r.top, r.left + 2, r.bottom};
                DrawEdge(dc, &seam, EDGE_RAISED, BF_RIGHT);
            }
            wchar_t text[256] = {};
            TCITEMW item{};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            item.cchTextMax = 256;
            SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
            const int length = lstrlenW(text);
            SIZE extent{};
            GetTextExtentPoint32W(dc, text, length, &extent);
            // Turned text runs downward from its reference point and extends to its left.
            const int x = (r.left + r.right) / 2 + extent.cy / 2;
            // Centres the caption along the tab. From 104 to 204, a caption 60 pixels long starts
            // at 154 - 30 = 124. One longer than 92 counts as 92, so it starts 4 pixels below the
            // tab's top and is cut at the other end by the clip rectangle.
            const int y = (r.top + r.bottom) / 2 - std::min<int>(extent.cx, r.bottom - r.top - 8) / 2;
            RECT clip{r.left + 1, r.top + 3, r.right - 1, r.bottom - 3};
            ExtTextOutW(dc, x, y, ETO_CLIPPED, &clip, text, static_cast<UINT>(length), nullptr);
            if (isSelected && GetFocus() == tabs) {
                // The text covers the columns from x - extent.cy to x and the rows from y
                // downward, so width and height change places here. The clip limits keep the mark
                // of a long caption inside its tab.
                RECT focus{x - extent.cy - 1, std::max<int>(y - 2, clip.top), x + 2,
                           std::min<int>(y + extent.cx + 2, clip.bottom)};
                DrawFocusRect(dc, &focus);
            }
        }
        SelectObject(dc, oldFont);
        DeleteObject(font);
    }

    static void PaintPicture(HDC dc, Control& c, const RECT& inside) {
        // Without a loaded picture nothing is drawn, and the backdrop painted before stays
        // visible.
        if (!c.picture_handle_) return;
        const int width = inside.right - inside.left;
        const int height = inside.bottom - inside.top;
        switch (c.picture_.kind) {
            case PictureKind::Bitmap: {
                BITMAP info{};
                GetObjectW(static_cast<HBITMAP>(c.picture_handle_), sizeof(info), &info);
                HDC source = CreateCompatibleDC(dc);
                const HGDIOBJ old = SelectObject(source, static_cast<HBITMAP>(c.picture_handle_));
                // The plain copy is taken when no scaling is needed; otherwise the bitmap is
                // stretched to the given box.
                if (width == info.bmWidth && height == info.bmHeight) {
                    BitBlt(dc, inside.left, inside.top, width, height, source, 0, 0, SRCCOPY);
                } else {
                    SetStretchBltMode(dc, HALFTONE);
                    // Windows asks for the brush origin to be set again after HALFTONE is chosen,
                    // or the brush pattern may be misaligned.
                    SetBrushOrgEx(dc, 0, 0, nullptr);
                    StretchBlt(dc, inside.left, inside.top, width, height, source, 0, 0, info.bmWidth,
                               info.bmHeight, SRCCOPY);
                }
                SelectObject(source, old);
                DeleteDC(source);
                break;
            }
            case PictureKind::Icon:
                DrawIconEx(dc, inside.left, inside.top, static_cast<HICON>(c.picture_handle_), width, height, 0,
                           nullptr, DI_NORMAL);
                break;
            case PictureKind::Metafile:
                PlayEnhMetaFile(dc, static_cast<HENHMETAFILE>(c.picture_handle_), &inside);
                break;
            case PictureKind::None: break;
        }
    }

    // Calls the handler directly, with the place in twips from the control's own corner. The
    // handler may close the window, so callers that go on afterwards must check hwnd_.
    static void RaiseMouse(Control& c, const std::function<void(const MouseEvent&)>& handler, int button,
                           WPARAM flags, LPARAM position) {
        if (!handler) return;
        MouseEvent event;
        event.button = button;
        event.shift = ShiftState(flags);
        event.x = c.form_.PixelsToTwipsX(GET_X_LPARAM(position));
        event.y = c.form_.PixelsToTwipsY(GET_Y_LPARAM(position));
        handler(event);
    }

    // Mouse, keyboard and focus messages common to every control. Returns true when handled.
    static bool HandleCommon(Control& c, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result,
                             WNDPROC original) {
        // Painted controls pass no original procedure and get the default one instead.
        auto callOriginal = [&] {
            return original ? CallWindowProcW(original, hwnd, message, wParam, lParam)
                            : DefWindowProcW(hwnd, message, wParam, lParam);
        };
        int button = 0;
        switch (message) {
            case WM_NCHITTEST:
                // The native tab control lets the pointer fall through to the window beneath
                // wherever it has no tab of its own; the strip and the page here are ours.
                if (c.kind_ != ControlKind::TabControl) return false;
                result = HTCLIENT;
                return true;
            case WM_KEYDOWN:
                // Create gives forms no WS_EX_CONTROLPARENT, so DispatchWindowMessage leaves these
                // keys alone and they arrive here. Tab, Enter and Escape work the same from
                // whichever control has the focus, and the native control does not see them.
                if (wParam == VK_TAB) { c.form_.MoveFocus(GetKeyState(VK_SHIFT) < 0); result = 0; return true; }
                if (wParam == VK_RETURN) { c.form_.PressEnter(); result = 0; return true; }
                if (wParam == VK_ESCAPE) { c.form_.PressEscape(); result = 0; return true; }
                if (c.kind_ == ControlKind::TabControl && (wParam == VK_UP || wParam == VK_DOWN)) {
                    // The strip runs downward: Up and Down move as Left and Right do across.
                    result = CallWindowProcW(original, hwnd, message, wParam == VK_UP ? VK_LEFT : VK_RIGHT, lParam);
                    return true;
                }
                if (c.kind_ == ControlKind::OptionButton &&
                    (wParam == VK_UP || wParam == VK_DOWN || wParam == VK_LEFT || wParam == VK_RIGHT)) {
                    // Up and Left go back, Down and Right go on, in the order of the form's
                    // controls. The selection moves along with the focus.
                    c.form_.MoveInGroup(c, wParam == VK_UP || wParam == VK_LEFT);
                    result = 0;
                    return true;
                }
                return false;
            case WM_CHAR:
                // TranslateMessage has already posted the character for a Tab, Enter or Escape
                // press handled above. It is dropped too, or the native control would receive it
                // as typed text.
                if (wParam == L'\t' || wParam == L'\r' || wParam == 0x1B) { result = 0; return true; }
                return false;
            case WM_SETFOCUS:
                result = callOriginal();
                // The strip is ours to draw: its focus mark comes and goes with the focus.
                if (c.kind_ == ControlKind::TabControl) InvalidateRect(hwnd, nullptr, FALSE);
                // Remembered so that the form can give the focus back to this control when it gets
                // the focus itself. Set before the handler runs, which may move the focus on.
                c.form_.lastFocus_ = &c;
                if (c.onGotFocus) c.onGotFocus();
                return true;
            case WM_KILLFOCUS:
                result = callOriginal();
                if (c.kind_ == ControlKind::TabControl) InvalidateRect(hwnd, nullptr, FALSE);
                if (c.onLostFocus) c.onLostFocus();
                return true;
            // The three cases fall into one body. The first to match sets `button`, and the tests
            // for zero keep the later cases from replacing it.
            case WM_LBUTTONDOWN: button = kLeftButton; [[fallthrough]];
            case WM_RBUTTONDOWN: if (!button) button = kRightButton; [[fallthrough]];
            case WM_MBUTTONDOWN: {
                if (!button) button = kMiddleButton;
                // Read before the new button is added: just the first button pressed takes the
                // capture, and a second one finds it taken.
                const bool wasDown = c.buttonsDown_ != 0;
                c.buttonsDown_ |= button;
                if (c.kind_ == ControlKind::TabControl) {
                    if (button == kLeftButton) ClickTab(c, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
                    result = 0;
                } else if (c.kind_ == ControlKind::TextBox) {
                    result = callOriginal();
                } else if (IsPainted(c.kind_)) {
                    result = 0;
                } else {
                    result = callOriginal();  // buttons take the focus and capture the left button
                }
                // With the capture the release arrives here even when the pointer has left the
                // control. A native control may have taken it already in the call above, hence the
                // second test.
                if (!wasDown && GetCapture() != hwnd) SetCapture(hwnd);
                RaiseMouse(c, c.onMouseDown, button, wParam, lParam);
                return true;
            }
            case WM_LBUTTONUP: button = kLeftButton; [[fallthrough]];
            case WM_RBUTTONUP: if (!button) button = kRightButton; [[fallthrough]];
            case WM_MBUTTONUP: {
                if (!button) button = kMiddleButton;
                // A release counts only when this control saw the press, so a button pressed
                // elsewhere and let go here raises nothing.
                const bool wasDown = (c.buttonsDown_ & button) != 0;
                c.buttonsDown_ &= ~button;
                if (wasDown) RaiseMouse(c, c.onMouseUp, button, wParam, lParam);
                // The handler may have closed the window. The Control object still exists, since
                // Close leaves it in place, but its window must not be used any more.
                if (!c.hwnd_) { result = 0; return true; }
                // Set while the native button handles the release, which has two effects. Its
                // BN_CLICKED reaches Dispatch during that call and is taken as a click by mouse,
                // and the capture it gives up does not make WM_CAPTURECHANGED forget other buttons
                // still held.
                c.releasingMouse_ = true;
                if (IsPainted(c.kind_)) {
                    result = 0;
                    RECT inside;
                    GetClientRect(hwnd, &inside);
                    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                    // A click on a painted control is a left press and release both on it;
                    // dragging off before letting go cancels it.
                    if (wasDown && button == kLeftButton && PtInRect(&inside, at) && c.onClick) {
                        c.lastClickByMouse_ = true;
                        c.onClick();
                    }
                } else {
                    result = callOriginal();
                }
                c.releasingMouse_ = false;
                // Given back once the last button is up. The window is tested again because the
                // click handler may have closed it.
                if (c.hwnd_ && c.buttonsDown_ == 0 && GetCapture() == hwnd) ReleaseCapture();
                return true;
            }
            case WM_CAPTURECHANGED:
                // Another window has taken the capture, so the release may not arrive here.
                // Forgetting the buttons keeps them from seeming held for good.
                if (reinterpret_cast<HWND>(lParam) != hwnd && !c.releasingMouse_) c.buttonsDown_ = 0;
                return false;
            case WM_MOUSEMOVE:
                if (!c.toolRegistered_ && !c.tooltip_.empty()) {
                    c.RegisterTool();
                    // The tooltip starts to watch the control only with its registration, which is
                    // after this movement came in. The movement is therefore passed on by hand, or
                    // the first hover would not count.
                    MSG move{hwnd, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
                    if (c.form_.tooltip_) SendMessageW(H(c.form_.tooltip_), TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
                }
                // Reported and then left to the default handling, so native controls still follow
                // the pointer.
                RaiseMouse(c, c.onMouseMove, HeldButtons(wParam), wParam, lParam);
                return false;
            default: return false;
        }
    }
};

namespace {

LRESULT CALLBACK PaintedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // CreateControl passes the Control as the creation parameter. It is stored at this early
        // message, so the ones that follow find their control.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    Control* c = ControlOf(hwnd);
    if (!c) return DefWindowProcW(hwnd, message, wParam, lParam);
    LRESULT result = 0;
    if (FormAccess::HandleCommon(*c, hwnd, message, wParam, lParam, result, nullptr)) return result;
    switch (message) {
        case WM_NCHITTEST:
            // Lets the pointer through to whatever lies under the shape, so a shape does not block
            // the controls it is drawn around.
            if (c->Kind() == ControlKind::Shape) return HTTRANSPARENT;
            return HTCLIENT;
        // Claims the erasing as done. WM_PAINT covers the whole area, and erasing first would
        // flicker.
        case WM_ERASEBKGND: return 1;
        case WM_PAINT:
            PaintOffscreen(hwnd, [c](HDC dc) { FormAccess::PaintContent(dc, *c); });
            return 0;
        case WM_NCDESTROY:
            // Once the pointer is cleared, later messages go to the default procedure, and Detach
            // tells the Control that its window is gone.
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            FormAccess::Detach(*c);
            break;
        default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK SubclassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Control* c = ControlOf(hwnd);
    if (!c) return DefWindowProcW(hwnd, message, wParam, lParam);
    // Taken into a local first, because the calls below still need it after Detach and after
    // handlers that close the window.
    const WNDPROC original = FormAccess::Original(*c);
    LRESULT result = 0;
    if (FormAccess::HandleCommon(*c, hwnd, message, wParam, lParam, result, original)) return result;
    if (c->Kind() == ControlKind::TabControl) {
        // PaintTabs draws the whole control, strip and page, so there is nothing to erase and the
        // native painting is not called.
        if (message == WM_ERASEBKGND) return 1;
        if (message == WM_PAINT) {
            PaintOffscreen(hwnd, [c](HDC dc) { FormAccess::PaintTabs(dc, *c); });
            return 0;
        }
    }
    if (message == WM_NCDESTROY) {
        // Puts the native procedure back and drops the link to the Control, then lets that
        // procedure see this last message so it can free its own data.
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        FormAccess::Detach(*c);
    }
    return CallWindowProcW(original, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    // Still null for messages that come before WM_NCCREATE, and null again after WM_NCDESTROY.
    Form* form = FormAccess::FromHandle(hwnd);
    if (!form) return DefWindowProcW(hwnd, message, wParam, lParam);
    return FormAccess::Dispatch(*form, hwnd, message, wParam, lParam);
}

}  // namespace
}  // namespace pellarine::ui

namespace pellarine::ui {

LRESULT FormAccess::Dispatch(Form& form, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: {
            RECT rect;
            GetClientRect(hwnd, &rect);
            // Dispatch gets the DC in wParam. The controls' areas are left out of it, since the
            // form has WS_CLIPCHILDREN.
            FillSolid(reinterpret_cast<HDC>(wParam), rect, Resolve(form.backColor_, COLOR_BTNFACE));
            return 1;
        }
        case WM_COMMAND: {
            HWND child = reinterpret_cast<HWND>(lParam);
            Control* c = Find(form, child);
            if (c && HIWORD(wParam) == BN_CLICKED &&
                (c->kind_ == ControlKind::CommandButton || c->kind_ == ControlKind::OptionButton ||
                 c->kind_ == ControlKind::CheckBox)) {
                // Comes while the button still handles the mouse release, or from the keyboard,
                // and releasingMouse_ tells the two apart.
                c->RaiseClick(c->releasingMouse_);
            }
            return 0;
        }
        case WM_NOTIFY:
            Notify(form, *reinterpret_cast<NMHDR*>(lParam));
            if (reinterpret_cast<NMHDR*>(lParam)->code == static_cast<UINT>(TCN_SELCHANGING)) return FALSE;
            return 0;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
            return ControlColor(form, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_SETFOCUS:
            // Goes back to the control that had the focus last, provided it can still be seen and
            // used; otherwise MoveFocus picks a stop.
            if (form.lastFocus_ && form.lastFocus_->hwnd_ && form.lastFocus_->IsShown() && form.lastFocus_->enabled_) {
                SetFocus(H(form.lastFocus_->hwnd_));
            } else {
                form.MoveFocus(false);
            }
            return 0;
        case WM_CLOSE:
            // With a handler set, the handler decides: the window stays open unless it calls
            // Close.
            if (form.onUnload) form.onUnload();
            else form.Close();
            return 0;
        case WM_SYSCOLORCHANGE:
            for (auto& c : form.controls_) {
                if (c->hwnd_) {
                    // Windows sends this message to top-level windows only, so the form hands it
                    // on to its controls.
                    SendMessageW(H(c->hwnd_), WM_SYSCOLORCHANGE, 0, 0);
                    InvalidateRect(H(c->hwnd_), nullptr, TRUE);
                }
            }
            InvalidateRect(hwnd, nullptr, TRUE);
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            // Also what ends the loop in ShowModal, however the window was destroyed.
            form.hwnd_ = nullptr;
            break;
        default: break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void FormAccess::Notify(Form& form, const NMHDR& header) {
    if (header.code != static_cast<UINT>(TCN_SELCHANGE)) return;
    Control* tabs = Find(form, header.hwndFrom);
    if (!tabs || tabs->kind_ != ControlKind::TabControl) return;
    const int position = static_cast<int>(SendMessageW(header.hwndFrom, TCM_GETCURSEL, 0, 0));
    // Counts the shown tabs to turn the native position back into a tab index. With tab 1 of four
    // hidden, position 1 is reached at tab 2, which becomes the current one.
    int seen = -1;
    for (int tab = 0; tab < static_cast<int>(tabs->tabVisible_.size()); ++tab) {
        if (tabs->tabVisible_[tab] && ++seen == position) {
            tabs->ChangeTab(tab);
            return;
        }
    }
}

LRESULT FormAccess::ControlColor(Form& form, HDC dc, HWND child) {
    Control* c = Find(form, child);
    if (!c) return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    COLORREF back;
    COLORREF fore;
    if (c->kind_ == ControlKind::TextBox) {
        back = Resolve(c->backColor_, COLOR_WINDOW);
        fore = Resolve(c->foreColor_, COLOR_WINDOWTEXT);
        // Overrides a colour set for the text box as long as it is disabled.
        if (!c->enabled_) fore = GetSysColor(COLOR_GRAYTEXT);
    } else {
        back = BackgroundOf(*c);
        fore = Resolve(c->foreColor_, COLOR_BTNTEXT);
    }
    SetTextColor(dc, fore);
    SetBkColor(dc, back);
    // Windows uses the returned brush after this call, so it is kept in the control and replaced
    // only when the colour changes. The Control's destructor frees the last one.
    if (!c->brush_ || c->brushColor_ != back) {
        if (c->brush_) DeleteObject(static_cast<HBRUSH>(c->brush_));
        c->brush_ = CreateSolidBrush(back);
        c->brushColor_ = back;
    }
    return reinterpret_cast<LRESULT>(c->brush_);
}

// ---- Control -------------------------------------------------------------------------------------

Control::Control(Form& form, const ControlSpec& spec)
    : form_(form),
      name_(spec.name),
      index_(spec.index),
      kind_(spec.kind),
      page_(spec.page),
      place_(spec.place),
      focusOrder_(spec.focusOrder),
      inFront_(spec.inFront),
      visible_(spec.visible),
      text_(spec.text),
      tooltip_(spec.tooltip),
      foreColor_(spec.foreColor),
      backColor_(spec.backColor),
      transparent_(spec.transparent),
      border_(spec.border),
      align_(spec.align),
      font_(spec.font),
      fontFace_(spec.font.face),
      picture_(spec.picture),
      shape_(spec.shape),
      fillColor_(spec.fillColor),
      borderColor_(spec.borderColor),
      isCancel_(spec.isCancel) {
    font_.face = fontFace_;
    // A label described with a negative width takes its width from its text; SetText keeps it
    // fitting.
    autoSize_ = kind_ == ControlKind::Label && place_.width < 0;
    if (kind_ == ControlKind::TabControl) {
        // Tabs start without captions and all shown; SetTabCaption and SetTabVisible change them
        // later.
        tabCaptions_.assign(static_cast<std::size_t>(spec.tabCount), std::wstring());
        tabVisible_.assign(static_cast<std::size_t>(spec.tabCount), true);
    }
}

Control::~Control() {
    if (hwnd_) {
        // The links are cut before DestroyWindow, because destroying sends messages to the window,
        // and these must not reach an object that is being destroyed.
        SetWindowLongPtrW(H(hwnd_), GWLP_USERDATA, 0);
        if (originalProc_) SetWindowLongPtrW(H(hwnd_), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(originalProc_));
        DestroyWindow(H(hwnd_));
    }
    if (picture_handle_) {
        // The handle has one type per kind of picture, and Windows has a separate call to free
        // each.
        switch (picture_.kind) {
            case PictureKind::Bitmap: DeleteObject(static_cast<HBITMAP>(picture_handle_)); break;
            case PictureKind::Icon: DestroyIcon(static_cast<HICON>(picture_handle_)); break;
            case PictureKind::Metafile: DeleteEnhMetaFile(static_cast<HENHMETAFILE>(picture_handle_)); break;
            case PictureKind::None: break;
        }
    }
    if (surface_) DeleteObject(static_cast<HBITMAP>(surface_));
    if (brush_) DeleteObject(static_cast<HBRUSH>(brush_));
}

std::wstring Control::Text() const {
    // The user edits the text in the native window, so that is asked and not text_, which holds
    // what the program set last. Windows writes a terminator, hence one extra character that is
    // cut off again.
    if (kind_ == ControlKind::TextBox && hwnd_) {
        const int length = GetWindowTextLengthW(H(hwnd_));
        std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
        GetWindowTextW(H(hwnd_), text.data(), length + 1);
        text.resize(static_cast<std::size_t>(length));
        return text;
    }
    return text_;
}

// The text is kept even without a window, and CreateControl uses it then. Painted controls are
// redrawn, native ones are given the text, and a tab control ignores it on screen because its
// captions are separate.
void Control::SetText(std::wstring_view text) {
    text_ = text;
    if (!hwnd_) return;
    if (IsPainted(kind_)) {
        if (autoSize_) {
            HDC dc = GetDC(H(hwnd_));
            const HGDIOBJ old = SelectObject(dc, static_cast<HFONT>(form_.FontFor(*this, underline_)));
            SIZE size{};
            GetTextExtentPoint32W(dc, text_.c_str(), static_cast<int>(text_.size()), &size);
            SelectObject(dc, old);
            ReleaseDC(H(hwnd_), dc);
            RECT rect;
            GetClientRect(H(hwnd_), &rect);
            // Only the width follows the text; height and place stay. The new width is also kept
            // in twips, so place_ agrees with the window.
            SetWindowPos(H(hwnd_), nullptr, 0, 0, size.cx, rect.bottom, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            place_.width = form_.PixelsToTwipsX(size.cx);
        }
        InvalidateRect(H(hwnd_), nullptr, FALSE);
    } else if (kind_ != ControlKind::TabControl) {
        SetWindowTextW(H(hwnd_), text_.c_str());
    }
}

void Control::SetTooltip(std::wstring_view text) {
    tooltip_ = text;
    if (toolRegistered_) RegisterTool();  // otherwise the first pointer movement over it registers it
}

// Hands the control and its tooltip text to the window's tooltip, created when first needed (a
// tooltip is a window of its own, which the start-up need not wait for).
void Control::RegisterTool() {
    if (!hwnd_ || !form_.hwnd_) return;
    if (!form_.tooltip_) {
        form_.tooltip_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, H(form_.hwnd_),
                                         nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    // The tool is identified by its window, and the tooltip watches that window's messages itself
    // from now on.
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = H(form_.hwnd_);
    tool.uId = reinterpret_cast<UINT_PTR>(hwnd_);
    tool.lpszText = tooltip_.data();
    // Removing the tool before adding it makes a second call replace the text. With an empty text
    // it is just removed.
    SendMessageW(H(form_.tooltip_), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (!tooltip_.empty()) SendMessageW(H(form_.tooltip_), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    toolRegistered_ = true;
}

// The form goes through its controls again, because hiding a container also hides what lies inside
// it.
void Control::SetVisible(bool visible) {
    visible_ = visible;
    form_.UpdateVisibility();
}

// Works from the flags and not from the windows, so the answer is the same while the form is
// hidden. The control, its containers and, inside a tab control, the page must each be showing.
bool Control::IsShown() const {
    if (!visible_) return false;
    if (!container_) return true;
    if (container_->kind_ == ControlKind::TabControl && page_ != container_->currentTab_) return false;
    return container_->IsShown();
}

void Control::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (hwnd_) {
        EnableWindow(H(hwnd_), enabled);
        InvalidateRect(H(hwnd_), nullptr, FALSE);
    }
}

bool Control::Value() const {
    // The native check box toggles itself on a click, so its window holds the true state. An
    // option button is set through SetValue, which keeps value_ current.
    if (kind_ == ControlKind::CheckBox && hwnd_) {
        return SendMessageW(H(hwnd_), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    return value_;
}

// Selecting an option button clears the others in the same container and on the same page, so at
// most one of them stays selected. BM_SETCHECK sends no click notice, so setting a value from code
// does not run onClick.
void Control::SetValue(bool value) {
    value_ = value;
    if (kind_ == ControlKind::OptionButton && value) {
        for (auto& other : form_.controls_) {
            if (other.get() != this && other->kind_ == ControlKind::OptionButton &&
                other->container_ == container_ && other->page_ == page_ && other->value_) {
                other->value_ = false;
                if (other->hwnd_) SendMessageW(H(other->hwnd_), BM_SETCHECK, BST_UNCHECKED, 0);
            }
        }
    }
    if (hwnd_ && (kind_ == ControlKind::OptionButton || kind_ == ControlKind::CheckBox)) {
        SendMessageW(H(hwnd_), BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void Control::SetForeColor(Color color) {
    foreColor_ = color;
    if (hwnd_) InvalidateRect(H(hwnd_), nullptr, TRUE);
}

void Control::SetBackColor(Color color) {
    backColor_ = color;
    // Fills the drawing surface with the new background, which also wipes what was drawn on it.
    if (kind_ == ControlKind::PictureBox) Clear();
    if (hwnd_) InvalidateRect(H(hwnd_), nullptr, TRUE);
}

void Control::SetUnderlined(bool underline) {
    if (underline_ == underline) return;
    underline_ = underline;
    if (!hwnd_) return;
    // A native control keeps the font it was given and must be told of the new one. Painted
    // controls ask FontFor at each painting.
    if (!IsPainted(kind_)) {
        SendMessageW(H(hwnd_), WM_SETFONT, reinterpret_cast<WPARAM>(form_.FontFor(*this, underline_)), TRUE);
    }
    InvalidateRect(H(hwnd_), nullptr, FALSE);
}

void Control::SetFocus() {
    // The leading colons choose the Win32 function; without them the method would call itself.
    if (hwnd_) ::SetFocus(H(hwnd_));
}

bool Control::HasFocus() const { return hwnd_ && GetFocus() == H(hwnd_); }

bool Control::IsDefault() const { return form_.defaultButton_ == this; }

// Does from code what a click does. No native toggle takes place here, so a check box is switched
// first, and the handler then sees the new state.
void Control::PerformClick() {
    if (kind_ == ControlKind::OptionButton) SetValue(true);
    if (kind_ == ControlKind::CheckBox) SetValue(!Value());
    RaiseClick(false);
}

void Control::RaiseClick(bool byMouse) {
    // The native option button has no automatic style and does not select itself, so it is done
    // here, before the handler looks at the value.
    if (kind_ == ControlKind::OptionButton) SetValue(true);
    lastClickByMouse_ = byMouse;
    if (onClick) onClick();
}

void Control::SetTabCaption(int tab, std::wstring_view caption) {
    // Tab numbers out of range are ignored here and in the setters below, while the getters answer
    // with an empty caption or false.
    if (tab < 0 || tab >= static_cast<int>(tabCaptions_.size())) return;
    tabCaptions_[static_cast<std::size_t>(tab)] = caption;
    RebuildTabs();
}

std::wstring Control::TabCaption(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(tabCaptions_.size())) return {};
    return tabCaptions_[static_cast<std::size_t>(tab)];
}

void Control::SetCurrentTab(int tab) {
    if (tab < 0 || tab >= static_cast<int>(tabCaptions_.size())) return;
    ChangeTab(tab);
}

// The handler gets the tab that was left and runs last, when the new page is already showing.
// Choosing the current tab again refreshes the strip but raises nothing.
void Control::ChangeTab(int tab) {
    const int previous = currentTab_;
    currentTab_ = tab;
    RebuildTabs();
    form_.UpdateVisibility();
    if (tab != previous && onTabClick) onTabClick(previous);
}

void Control::SetTabVisible(int tab, bool visible) {
    if (tab < 0 || tab >= static_cast<int>(tabVisible_.size())) return;
    // Changes the strip only: currentTab_ and the page on show stay as they are.
    tabVisible_[static_cast<std::size_t>(tab)] = visible;
    RebuildTabs();
}

bool Control::TabVisible(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(tabVisible_.size())) return false;
    return tabVisible_[static_cast<std::size_t>(tab)];
}

// The native tab control holds only the shown tabs; pages keep their indices here.
void Control::RebuildTabs() {
    if (!hwnd_ || kind_ != ControlKind::TabControl) return;
    HWND tabs = H(hwnd_);
    // Drawing is off while the tabs are replaced, so the steps between do not show. What changed
    // meanwhile was not painted, hence the full redraw at the end.
    SendMessageW(tabs, WM_SETREDRAW, FALSE, 0);
    SendMessageW(tabs, TCM_DELETEALLITEMS, 0, 0);
    int position = 0;
    // Stays -1, no selection, when the current tab is hidden. Setting the selection by message
    // sends no TCN_SELCHANGE, so this does not lead back into ChangeTab.
    int selected = -1;
    for (std::size_t tab = 0; tab < tabCaptions_.size(); ++tab) {
        if (!tabVisible_[tab]) continue;
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = tabCaptions_[tab].data();
        SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
        // The native control counts shown tabs alone: with tab 0 hidden, tab 2 sits at position 1.
        if (static_cast<int>(tab) == currentTab_) selected = position;
        ++position;
    }
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SendMessageW(tabs, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tabs, nullptr, TRUE);
}

double Control::ScaleWidth() const { return surfaceWidth_; }
double Control::ScaleHeight() const { return surfaceHeight_; }

// A bitmap can be selected into one DC at a time. Clear and the two drawing methods therefore take
// it into a DC of their own and release it again before returning, or PaintContent could not
// select it.
void Control::Clear() {
    if (!surface_) return;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    const HGDIOBJ old = SelectObject(dc, static_cast<HBITMAP>(surface_));
    RECT rect{0, 0, surfaceWidth_, surfaceHeight_};
    FillSolid(dc, rect, FormAccess::BackgroundOf(*this));
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    if (hwnd_) InvalidateRect(H(hwnd_), nullptr, FALSE);
}

void Control::DrawLine(int x1, int y1, int x2, int y2, Color color) {
    if (!surface_) return;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    const HGDIOBJ old = SelectObject(dc, static_cast<HBITMAP>(surface_));
    HPEN pen = CreatePen(PS_SOLID, 1, ResolveColor(color));
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    MoveToEx(dc, x1, y1, nullptr);
    // LineTo leaves out the end point: a line from 0, 0 to 10, 0 colours the columns 0 to 9. The
    // window is not redrawn here; Refresh shows the result.
    LineTo(dc, x2, y2);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

void Control::DrawBox(int x1, int y1, int x2, int y2, Color color, bool filled) {
    if (!surface_) return;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    const HGDIOBJ old = SelectObject(dc, static_cast<HBITMAP>(surface_));
    // The corners may come in either order and both belong to the box. From 10, 10 to 5, 5 the
    // rectangle is 5, 5, 11, 11, which is 6 pixels each way, since GDI leaves out the right and
    // bottom edge.
    RECT rect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1};
    if (filled) {
        FillSolid(dc, rect, ResolveColor(color));
    } else {
        HBRUSH brush = CreateSolidBrush(ResolveColor(color));
        FrameRect(dc, &rect, brush);
        DeleteObject(brush);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
}

void Control::Refresh() {
    if (hwnd_) {
        InvalidateRect(H(hwnd_), nullptr, FALSE);
        // Paints at once and not when the queue runs empty, so drawing shows even while a long
        // handler is running.
        UpdateWindow(H(hwnd_));
    }
}

// ---- Form ----------------------------------------------------------------------------------------

Form::Form() = default;

// The window goes first, while the controls still exist, because the messages of its destruction
// reach them.
Form::~Form() {
    Close();
    ReleaseControls();
}

// Called with the window already closed, since the fonts and icons deleted here were in use by it.
// Pointers into the list of controls are cleared along with it.
void Form::ReleaseControls() {
    controls_.clear();
    zOrder_.clear();
    defaultButton_ = nullptr;
    lastFocus_ = nullptr;
    for (auto& font : fonts_) DeleteObject(font->font);
    fonts_.clear();
    // Makes FontFor ask for the system's font again, at the resolution of the next Create.
    defaultFontFace_.clear();
    if (backBrush_) DeleteObject(static_cast<HBRUSH>(backBrush_));
    backBrush_ = nullptr;
    if (icon_) DestroyIcon(static_cast<HICON>(icon_));
    if (smallIcon_) DestroyIcon(static_cast<HICON>(smallIcon_));
    icon_ = smallIcon_ = nullptr;
}

// An inch has 1440 twips, so 120 twips are 8 pixels at 96 dots per inch and 12 at 144. MulDiv
// rounds to the nearest pixel and does not overflow in between.
int Form::TwipsToPixelsX(int twips) const { return MulDiv(twips, dpiX_, 1440); }
int Form::TwipsToPixelsY(int twips) const { return MulDiv(twips, dpiY_, 1440); }
int Form::PixelsToTwipsX(int pixels) const { return MulDiv(pixels, 1440, dpiX_); }
int Form::PixelsToTwipsY(int pixels) const { return MulDiv(pixels, 1440, dpiY_); }

void* Form::FontFor(const Control& control, bool underline) {
    std::wstring face(control.font_.face);
    double points = control.font_.points;
    bool bold = control.font_.bold;
    // Without a face name the system's message font is used, and its size and weight replace those
    // of the control too.
    if (face.empty()) {
        if (defaultFontFace_.empty()) {
            NONCLIENTMETRICSW metrics{};
            metrics.cbSize = sizeof(metrics);
            SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
            defaultFontFace_ = metrics.lfMessageFont.lfFaceName;
            // Turns the height in pixels into points: 12 pixels at 96 dots per inch are 9 points.
            // The line that fills lfHeight below does the reverse.
            defaultFontPoints_ = std::abs(metrics.lfMessageFont.lfHeight) * 72.0 / dpiY_;
            defaultFontBold_ = metrics.lfMessageFont.lfWeight >= FW_BOLD;
        }
        face = defaultFontFace_;
        points = defaultFontPoints_;
        bold = defaultFontBold_;
    }
    for (auto& cached : fonts_) {
        if (cached->face == face && cached->points == points && cached->bold == bold && cached->underline == underline) {
            return cached->font;
        }
    }
    LOGFONTW font{};
    // Negative, which asks for the height of the characters without the extra space above them; 9
    // points at 96 dots per inch give -12.
    font.lfHeight = -static_cast<LONG>(std::lround(points * dpiY_ / 72.0));
    font.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    font.lfUnderline = underline;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = CLEARTYPE_QUALITY;
    lstrcpynW(font.lfFaceName, face.c_str(), LF_FACESIZE);
    HFONT handle = CreateFontIndirectW(&font);
    fonts_.push_back(std::make_unique<CachedFont>(CachedFont{face, points, bold, underline, handle}));
    return handle;
}

// The order of steps matters: the resolution is needed for sizes, the controls must exist before
// containers are linked, the links before windows are placed, and the windows before stacking and
// visibility are set. A second call replaces the earlier window and its controls.
void Form::Create(const FormSpec& spec, std::span<const ControlSpec> table, Form* owner) {
    RegisterClasses();
    Close();
    ReleaseControls();
    owner_ = owner;
    backColor_ = spec.backColor;

    HDC screen = GetDC(nullptr);
    dpiX_ = GetDeviceCaps(screen, LOGPIXELSX);
    dpiY_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    DWORD exStyle = 0;
    if (spec.showInTaskbar && !owner) exStyle |= WS_EX_APPWINDOW;
    // The description gives the client area; AdjustWindowRectEx adds the caption and borders
    // around it.
    RECT frame{0, 0, TwipsToPixelsX(spec.clientWidth), TwipsToPixelsY(spec.clientHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Centres the window in the area beside the taskbar: 800 pixels in a width of 1920 leave 560
    // on the left. A window larger than the area starts at its corner, so the caption stays in
    // reach.
    const int left = work.left + std::max(0L, (work.right - work.left - width) / 2);
    const int top = work.top + std::max(0L, (work.bottom - work.top - height) / 2);

    const std::wstring caption(spec.caption);
    // The form itself is the creation parameter, from which FormProc learns whose window this is.
    hwnd_ = CreateWindowExW(exStyle, kFormClass, caption.c_str(), style, left, top, width, height,
                            owner ? H(owner->hwnd_) : nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!hwnd_) return;
    if (spec.iconResourceId) {
        HINSTANCE module = GetModuleHandleW(nullptr);
        icon_ = LoadImageW(module, MAKEINTRESOURCEW(spec.iconResourceId), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                           GetSystemMetrics(SM_CYICON), 0);
        smallIcon_ = LoadImageW(module, MAKEINTRESOURCEW(spec.iconResourceId), IMAGE_ICON,
                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0);
        if (icon_) SendMessageW(H(hwnd_), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
        if (smallIcon_) SendMessageW(H(hwnd_), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    }

    // The table in focus order; controls that never take part come last, in table order.
    std::vector<const ControlSpec*> ordered;
    for (const ControlSpec& row : table) ordered.push_back(&row);
    std::stable_sort(ordered.begin(), ordered.end(), [](const ControlSpec* a, const ControlSpec* b) {
        const unsigned ka = static_cast<unsigned>(a->focusOrder);  // -1 sorts last
        const unsigned kb = static_cast<unsigned>(b->focusOrder);
        return ka < kb;
    });
    // From here on the order of controls_ is the focus order, on which MoveFocus, MoveInGroup and
    // PressEscape rely.
    for (const ControlSpec* row : ordered) controls_.push_back(std::make_unique<Control>(*this, *row));
    for (auto& c : controls_) {
        // Finds a control's own row by name and index. Containers are linked in a second pass,
        // since one may come later in focus order than what it holds.
        const ControlSpec* row = *std::find_if(ordered.begin(), ordered.end(), [&](const ControlSpec* r) {
            return r->name == c->name_ && r->index == c->index_;
        });
        if (!row->container.empty()) c->container_ = FindControl(row->container);
    }
    for (auto& c : controls_) {
        // The depth is the number of containers above the control, and it puts containers behind
        // their contents in ApplyZOrder.
        for (Control* up = c->container_; up; up = up->container_) ++c->depth_;
    }
    for (auto& c : controls_) CreateControl(*c);
    for (const ControlSpec* row : ordered) {
        if (row->isDefault) SetDefaultButton(FindControl(row->name, row->index));
    }
    // The controls' windows are created hidden, so nothing shows before stacking is settled. Load
    // comes last and finds the form complete.
    ApplyZOrder();
    UpdateVisibility();
    Load();
}

// Creates the window as a child of the form and not of its container. Place, stacking and
// visibility inside a container are therefore worked out by the form and do not come from Windows.
void Form::CreateControl(Control& c) {
    // Absolute place in twips: each container adds its own place.
    int left = c.place_.left;
    int top = c.place_.top;
    for (Control* up = c.container_; up; up = up->container_) {
        left += up->place_.left;
        top += up->place_.top;
    }
    // An autosizing label starts with 15 twips, one pixel at 96 dots per inch, and gets its real
    // width from SetText at the end.
    const int widthTwips = c.autoSize_ ? 15 : c.place_.width;
    const int x = TwipsToPixelsX(left);
    const int y = TwipsToPixelsY(top);
    // The difference of two rounded edges, not a rounded width, so controls that touch in twips
    // touch in pixels. At 96 dots per inch, left 100 and width 100 give the edges 7 and 13, and a
    // neighbour at 200 also starts at 13.
    int width = TwipsToPixelsX(left + widthTwips) - x;
    int height = TwipsToPixelsY(top + c.place_.height) - y;

    HINSTANCE module = GetModuleHandleW(nullptr);
    const wchar_t* windowClass = kPaintedClass;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    DWORD exStyle = 0;
    switch (c.kind_) {
        case ControlKind::TabControl:
            windowClass = WC_TABCONTROLW;
            style |= WS_TABSTOP;
            break;
        case ControlKind::CommandButton:
            windowClass = L"BUTTON";
            style |= WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE;
            break;
        case ControlKind::OptionButton:
            windowClass = L"BUTTON";
            // Not the automatic style: RaiseClick selects the option through SetValue, which also
            // clears the rest of its group.
            style |= WS_TABSTOP | BS_RADIOBUTTON;
            break;
        case ControlKind::CheckBox:
            windowClass = L"BUTTON";
            // The automatic style toggles by itself, which is why Value asks the window.
            style |= WS_TABSTOP | BS_AUTOCHECKBOX;
            break;
        case ControlKind::TextBox:
            windowClass = L"EDIT";
            style |= WS_TABSTOP | ES_AUTOHSCROLL;
            exStyle |= WS_EX_CLIENTEDGE;
            break;
        default: break;
    }

    if (c.kind_ == ControlKind::Picture && c.picture_.kind != PictureKind::None) {
        // One pixel on either side, matching the inset in PaintContent.
        const int border = c.border_ == Border::Single ? 2 : 0;
        switch (c.picture_.kind) {
            case PictureKind::Bitmap: {
                c.picture_handle_ = LoadImageW(module, MAKEINTRESOURCEW(c.picture_.resourceId), IMAGE_BITMAP, 0, 0,
                                               LR_CREATEDIBSECTION);
                BITMAP info{};
                if (c.picture_handle_) GetObjectW(static_cast<HBITMAP>(c.picture_handle_), sizeof(info), &info);
                // Shown at its own size, which grows with the screen's dots per inch like the layout.
                width = MulDiv(info.bmWidth, dpiX_, 96) + border;
                height = MulDiv(info.bmHeight, dpiY_, 96) + border;
                break;
            }
            case PictureKind::Icon:
                // Loaded at the size of its place less the border; unlike the other pictures, an
                // icon does not change the control's size.
                c.picture_handle_ = LoadImageW(module, MAKEINTRESOURCEW(c.picture_.resourceId), IMAGE_ICON,
                                               width - border, height - border, 0);
                break;
            case PictureKind::Metafile: {
                HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(c.picture_.resourceId), MAKEINTRESOURCEW(10));
                HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
                const auto* bytes = loaded ? static_cast<const BYTE*>(LockResource(loaded)) : nullptr;
                const DWORD size = found ? SizeofResource(module, found) : 0;
                constexpr DWORD kPlaceableHeader = 22;
                if (bytes && size > kPlaceableHeader) {
                    // A placeable metafile: its header gives the size in its own units per inch.
                    const auto word = [&](int at) { return static_cast<int>(bytes[at] | (bytes[at + 1] << 8)); };
                    const int inch = word(14);
                    // The box's corners are signed 16-bit numbers and may be negative, so the
                    // words are narrowed before subtracting.
                    const int extentX = static_cast<std::int16_t>(word(10)) - static_cast<std::int16_t>(word(6));
                    const int extentY = static_cast<std::int16_t>(word(12)) - static_cast<std::int16_t>(word(8));
                    // The size is wanted in hundredths of a millimetre, 2540 to the inch: 1440
                    // units at 1440 per inch give 2540, and 96 pixels at 96 dots per inch further
                    // down.
                    METAFILEPICT picture{MM_ANISOTROPIC, MulDiv(extentX, 2540, inch), MulDiv(extentY, 2540, inch),
                                         nullptr};
                    // The old format's data starts after the placeable header. The result is an
                    // enhanced metafile, which is what PaintPicture plays and the destructor
                    // frees.
                    c.picture_handle_ = SetWinMetaFileBits(size - kPlaceableHeader, bytes + kPlaceableHeader, nullptr,
                                                           &picture);
                    if (inch > 0) {
                        width = MulDiv(extentX, dpiX_, inch) + border;
                        height = MulDiv(extentY, dpiY_, inch) + border;
                    }
                }
                break;
            }
            case PictureKind::None: break;
        }
    }

    c.hwnd_ = CreateWindowExW(exStyle, windowClass, IsPainted(c.kind_) ? L"" : c.text_.c_str(), style, x, y,
                              std::max(width, 0), std::max(height, 0), H(hwnd_), nullptr, module,
                              IsPainted(c.kind_) ? &c : nullptr);
    if (!c.hwnd_) return;
    if (!IsPainted(c.kind_)) {
        // Stored before the procedure is replaced, because SubclassProc finds its control through
        // it.
        SetWindowLongPtrW(H(c.hwnd_), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&c));
        c.originalProc_ = reinterpret_cast<void*>(
            SetWindowLongPtrW(H(c.hwnd_), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc)));
        SendMessageW(H(c.hwnd_), WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(c, c.underline_)), FALSE);
    }
    if (c.kind_ == ControlKind::TabControl) {
        win32::UnthemeWindow(c.hwnd_);
        c.RebuildTabs();
    }
    if (c.kind_ == ControlKind::PictureBox) {
        HDC screen = GetDC(nullptr);
        // The surface keeps this size in pixels and is at least 1 by 1, so there is a bitmap to
        // draw on even for an empty place.
        c.surfaceWidth_ = std::max(width, 1);
        c.surfaceHeight_ = std::max(height, 1);
        c.surface_ = CreateCompatibleBitmap(screen, c.surfaceWidth_, c.surfaceHeight_);
        ReleaseDC(nullptr, screen);
        c.Clear();
    }
    if (c.value_) c.SetValue(true);
    if (!c.enabled_) EnableWindow(H(c.hwnd_), FALSE);
    if (c.autoSize_) c.SetText(c.text_);
}

// Containers lie behind what they hold; within one container, controls marked as in front lie in
// front of the others, and the rest keep their creation order.
void Form::ApplyZOrder() {
    // Follows the same two steps as StackingOrder in core/ZOrder.cpp, on the controls themselves.
    // PaintBackdrop reads the resulting list from the bottom up.
    zOrder_.clear();
    for (auto& c : controls_) zOrder_.push_back(c.get());
    std::stable_sort(zOrder_.begin(), zOrder_.end(), [](const Control* a, const Control* b) {
        if (a->depth_ != b->depth_) return a->depth_ < b->depth_;
        return !a->inFront_ && b->inFront_;
    });
    // A control inside an in-front container lies in front of its container's neighbours too.
    std::stable_sort(zOrder_.begin(), zOrder_.end(), [](const Control* a, const Control* b) {
        auto frontRank = [](const Control* c) {
            for (const Control* up = c; up; up = up->container_) {
                if (up->inFront_) return 1;
            }
            return 0;
        };
        return frontRank(a) < frontRank(b);
    });
    for (Control* c : zOrder_) {
        // Each window is raised to the top in turn, from the lowest to the highest, so the last
        // one raised ends up in front.
        if (c->hwnd_) SetWindowPos(H(c->hwnd_), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

Control* Form::FindControl(std::wstring_view name, int index) const {
    for (auto& c : controls_) {
        if (c->name_ == name && c->index_ == index) return c.get();
    }
    return nullptr;
}

// Does not return for an unknown name: it shows a message and ends the process, so callers may use
// the reference without a check. FindControl is the form that answers nullptr.
Control& Form::Get(std::wstring_view name, int index) const {
    Control* c = FindControl(name, index);
    if (!c) {
        std::wstring text = L"The window has no control " + std::wstring(name);
        if (index >= 0) text += L"(" + std::to_wstring(index) + L")";
        MessageBoxW(nullptr, text.c_str(), L"Pellarine", MB_ICONERROR);
        ExitProcess(3);
    }
    return *c;
}

void Form::UpdateVisibility() {
    // Read before windows are hidden, since hiding the focused one may change the focus.
    HWND focus = GetFocus();
    bool focusLost = false;
    for (auto& c : controls_) {
        if (!c->hwnd_) continue;
        const bool shown = c->IsShown();
        // The window's own visible flag: IsWindowVisible is false for all while the form is hidden.
        const bool flagged = (GetWindowLongPtrW(H(c->hwnd_), GWL_STYLE) & WS_VISIBLE) != 0;
        // Windows already in the wanted state are left alone, which avoids needless redrawing.
        if (shown == flagged) continue;
        if (!shown && focus == H(c->hwnd_)) focusLost = true;
        // SW_SHOWNA shows the control without activating it, so the focus stays where it is.
        ShowWindow(H(c->hwnd_), shown ? SW_SHOWNA : SW_HIDE);
    }
    // Done after the loop, when the new visibility is complete. A tab control on show is
    // preferred, so hiding a page leaves the keyboard on its strip; failing that, MoveFocus picks
    // a stop.
    if (focusLost) {
        for (auto& c : controls_) {
            if (c->kind_ == ControlKind::TabControl && c->IsShown()) {
                c->SetFocus();
                return;
            }
        }
        MoveFocus(false);
    }
}

void Form::Show() {
    if (!hwnd_) return;
    ShowWindow(H(hwnd_), SW_SHOW);
    UpdateWindow(H(hwnd_));
}

void Form::Hide() {
    if (hwnd_) ShowWindow(H(hwnd_), SW_HIDE);
}

bool Form::IsShown() const { return hwnd_ && IsWindowVisible(H(hwnd_)); }

void Form::ShowModal(Form& owner) {
    if (!hwnd_) return;
    modal_ = true;
    owner_ = &owner;
    // The disabled owner takes no mouse or keyboard input, which is what makes the form modal,
    // while messages for other windows are still dispatched.
    if (owner.hwnd_) EnableWindow(H(owner.hwnd_), FALSE);
    Show();
    MSG message;
    bool quit = false;
    // Runs until Close or WM_NCDESTROY clears hwnd_, usually from a handler inside the dispatch
    // below.
    while (hwnd_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            quit = true;
            break;
        }
        win32::DispatchWindowMessage(message);
    }
    if (owner.hwnd_) {
        EnableWindow(H(owner.hwnd_), TRUE);
        SetActiveWindow(H(owner.hwnd_));
    }
    modal_ = false;
    // The inner loop has used up WM_QUIT, so it is posted again for the outer loop, once the owner
    // is enabled.
    if (quit) PostQuitMessage(static_cast<int>(message.wParam));
}

void Form::Close() {
    if (!hwnd_) return;
    if (modal_ && owner_ && owner_->hwnd_) {
        // Give the owner its input back first, so the activation returns to it.
        EnableWindow(H(owner_->hwnd_), TRUE);
    }
    if (tooltip_) {
        DestroyWindow(H(tooltip_));
        tooltip_ = nullptr;
    }
    // Destroys the controls' windows along with the form's. Their procedures run during the call
    // and detach the Control objects.
    DestroyWindow(H(hwnd_));
    hwnd_ = nullptr;
    // The Control objects live on until the next Create or the end of the Form: a handler of one of
    // them may be what closed the window.
}

void Form::SetCaption(std::wstring_view caption) {
    if (hwnd_) SetWindowTextW(H(hwnd_), std::wstring(caption).c_str());
}

std::wstring Form::Caption() const {
    if (!hwnd_) return {};
    const int length = GetWindowTextLengthW(H(hwnd_));
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(H(hwnd_), text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void Form::SetDefaultButton(Control* button) {
    if (button == defaultButton_) return;
    if (defaultButton_ && defaultButton_->hwnd_) {
        // BM_SETSTYLE replaces the button's style, so BS_MULTILINE is given again or captions
        // would no longer wrap.
        SendMessageW(H(defaultButton_->hwnd_), BM_SETSTYLE, BS_PUSHBUTTON | BS_MULTILINE, TRUE);
    }
    defaultButton_ = button;
    if (button && button->hwnd_) SendMessageW(H(button->hwnd_), BM_SETSTYLE, BS_DEFPUSHBUTTON | BS_MULTILINE, TRUE);
}

void Form::PressEnter() {
    Control* focused = FormAccess::Find(*this, GetFocus());
    // A focused command button answers Enter itself, ahead of the default button.
    if (focused && focused->kind_ == ControlKind::CommandButton && focused->enabled_) {
        focused->RaiseClick(false);
        return;
    }
    // The default button answers only while it can be seen and used.
    if (defaultButton_ && defaultButton_->IsShown() && defaultButton_->enabled_) defaultButton_->RaiseClick(false);
}

void Form::PressEscape() {
    for (auto& c : controls_) {
        if (c->isCancel_ && c->IsShown() && c->enabled_) {
            c->RaiseClick(false);
            // Returns at once, as the handler may have closed the form or built it anew, and the
            // list must not be read further.
            return;
        }
    }
}

void Form::MoveFocus(bool backwards) {
    std::vector<Control*> stops;
    for (auto& c : controls_) {
        if (!TakesFocus(c->kind_) || !c->hwnd_ || !c->IsShown() || !c->enabled_) continue;
        // Tab enters a group of option buttons once. With focus orders 4, 5 and 6 and none
        // selected, 4 is the stop; with 6 selected, 4 and 5 are passed over and 6 is the stop.
        if (c->kind_ == ControlKind::OptionButton && !c->Value()) {
            // Of a group of option buttons only the selected one is a stop (the first when none is).
            bool otherStop = false;
            for (auto& o : controls_) {
                if (o.get() != c.get() && o->kind_ == ControlKind::OptionButton && o->container_ == c->container_ &&
                    o->page_ == c->page_ && o->IsShown() && o->enabled_ &&
                    (o->Value() || (o->focusOrder_ < c->focusOrder_))) {
                    otherStop = true;
                    break;
                }
            }
            if (otherStop) continue;
        }
        stops.push_back(c.get());
    }
    if (stops.empty()) return;
    HWND focus = GetFocus();
    auto at = std::find_if(stops.begin(), stops.end(), [&](Control* c) { return H(c->hwnd_) == focus; });
    std::size_t next;
    if (at == stops.end()) {
        // Not on a stop (an option button of a group, or nothing): continue from the focused control.
        Control* focused = FormAccess::Find(*this, focus);
        // An order of -1 means that no control has the focus: forward then takes the first stop
        // and backward the last. From an unselected option with order 5, forward takes the first
        // stop above 5 and backward the last below 5, or wraps around when there is none.
        const int order = focused ? focused->focusOrder_ : -1;
        next = backwards ? stops.size() - 1 : 0;
        for (std::size_t i = 0; i < stops.size(); ++i) {
            if (!backwards && stops[i]->focusOrder_ > order && order >= 0) { next = i; break; }
            if (backwards && stops[stops.size() - 1 - i]->focusOrder_ < order) { next = stops.size() - 1 - i; break; }
        }
    } else {
        const std::size_t i = static_cast<std::size_t>(at - stops.begin());
        // Wraps at both ends; adding the size first keeps the unsigned value from going below
        // zero. With three stops, back from 0 gives (0 + 3 - 1) % 3 = 2.
        next = backwards ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
    }
    stops[next]->SetFocus();
}

// Moves within the options of one container and page that can be seen and used, and wraps at both
// ends. Nothing happens with fewer than two of them.
void Form::MoveInGroup(Control& option, bool backwards) {
    std::vector<Control*> group;
    for (auto& c : controls_) {
        if (c->kind_ == ControlKind::OptionButton && c->container_ == option.container_ && c->page_ == option.page_ &&
            c->IsShown() && c->enabled_) {
            group.push_back(c.get());
        }
    }
    auto at = std::find(group.begin(), group.end(), &option);
    if (at == group.end() || group.size() < 2) return;
    const std::size_t i = static_cast<std::size_t>(at - group.begin());
    Control* next = group[backwards ? (i + group.size() - 1) % group.size() : (i + 1) % group.size()];
    next->SetFocus();
    // Selects the option as a click would, so its handler runs, and marks the click as not made by
    // mouse.
    next->RaiseClick(false);
}

int RunEventLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) win32::DispatchWindowMessage(message);
    return static_cast<int>(message.wParam);
}

}  // namespace pellarine::ui
