#include "platform/ui/kinds/TabControl.h"

#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/TabStripGeometry.h"
#include "platform/ui/ControlPainting.h"
#include "platform/ui/NativeParts.h"
#include "platform/StartupMarks.h"
#include "platform/Win32Libraries.h"
#include "platform/Win32WindowHandle.h"

namespace pellarine::ui {
namespace {

// Several rows, as far as the native control knows: a single row would get scroll arrows (an
// up-down child) once the captions are longer than the control is wide. The strip shown is ours.
constexpr KindTraits kTabControl{.windowClass = WC_TABCONTROLW,
                                 .style = WS_TABSTOP | TCS_MULTILINE,
                                 .takesFocus = true,
                                 .clicks = Clicks::None};

constexpr int kStripDepthTwips = 290;
constexpr int kStripInsetTwips = 60;

TabStripLayout StripLayout(const TabControl& tabs) {
    RECT client;
    GetClientRect(WindowOf(tabs), &client);
    return TabStripLayout{.width = client.right,
                          .height = client.bottom,
                          .depth = tabs.Owner().TwipsToPixelsX(kStripDepthTwips),
                          .inset = tabs.Owner().TwipsToPixelsY(kStripInsetTwips),
                          .tabCount = static_cast<int>(tabs.TabCaptions().size())};
}

RECT ToRect(const PixelRect& r) { return RECT{r.left, r.top, r.right, r.bottom}; }
PixelRect ToPixelRect(const RECT& r) { return PixelRect{r.left, r.top, r.right, r.bottom}; }

int ShownTabCount(HWND tabs) { return static_cast<int>(SendMessageW(tabs, TCM_GETITEMCOUNT, 0, 0)); }
int SelectedPosition(HWND tabs) { return static_cast<int>(SendMessageW(tabs, TCM_GETCURSEL, 0, 0)); }

// The caption font, turned to run down the strip.
win32::UniqueFont TurnedFont(HWND tabs) {
    const win32::FontsAndPicturesTime timed;
    LOGFONTW turned{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(tabs, WM_GETFONT, 0, 0)), sizeof(turned), &turned);
    turned.lfEscapement = turned.lfOrientation = 2700;
    return win32::UniqueFont(CreateFontIndirectW(&turned));
}

std::wstring ShownCaption(HWND tabs, int position) {
    wchar_t text[256] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 256;
    SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
    return text;
}

void PaintTab(HDC dc, HWND tabs, const TabStripLayout& layout, int position, bool selected, COLORREF unselected) {
    RECT face = ToRect(TabFaceRect(layout, position, selected));
    FillSolid(dc, face, selected ? GetSysColor(COLOR_BTNFACE) : unselected);
    DrawEdge(dc, &face, EDGE_RAISED, BF_TOP | BF_RIGHT | BF_BOTTOM | BF_SOFT);
    if (!selected) {
        RECT seam{face.left, face.top, face.left + 2, face.bottom};
        DrawEdge(dc, &seam, EDGE_RAISED, BF_RIGHT);
    }
    const auto widthOf = [dc](std::wstring_view text) {
        SIZE extent{};
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
        return static_cast<int>(extent.cx);
    };
    const std::wstring caption =
        FitTabCaption(ShownCaption(tabs, position), TabCaptionRoom(TabRect(layout, position)), widthOf);
    const int length = static_cast<int>(caption.size());
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption.c_str(), length, &extent);
    const TabCaptionPlace place = PlaceTabCaption(ToPixelRect(face), extent.cx, extent.cy);
    RECT clip = ToRect(place.clip);
    ExtTextOutW(dc, place.x, place.y, ETO_CLIPPED, &clip, caption.c_str(), static_cast<UINT>(length), nullptr);
    if (selected && GetFocus() == tabs) {
        RECT focus = ToRect(place.focus);
        DrawFocusRect(dc, &focus);
    }
}

void PaintPage(HDC dc, RECT page) {
    RECT inside = page;
    InflateRect(&inside, -2, -2);
    FillSolid(dc, inside, GetSysColor(COLOR_BTNFACE));
    DrawEdge(dc, &page, EDGE_RAISED, BF_RECT);
}

void PaintStrip(HDC dc, const TabControl& tabs, const TabStripLayout& layout, RECT page) {
    const HWND window = WindowOf(tabs);
    const RECT strip{page.right, 0, layout.width, layout.height};
    FillSolid(dc, strip, Resolve(tabs.Owner().BackColor(), COLOR_BTNFACE));
    DrawEdge(dc, &page, EDGE_RAISED, BF_RECT);
    const COLORREF unselected = UnselectedTabColor(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));

    const win32::UniqueFont font = TurnedFont(window);
    win32::ScopedSelect selectedFont(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const int selected = SelectedPosition(window);
    for (int position = 0; position < ShownTabCount(window); ++position) {
        PaintTab(dc, window, layout, position, position == selected, unselected);
    }
}

// The messages for which the native tab control reads or changes its items: a paint or its
// background (before either begins, so the filling does not ask for another), its own messages
// (our clicks use them, as do accessibility clients), and the keyboard and the mouse, which it
// handles itself.
bool ReadsTabItems(UINT message) {
    return message == WM_PAINT || message == WM_ERASEBKGND || (message >= TCM_FIRST && message < TCM_FIRST + 0x100) ||
           (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// The native control's questions about its layout, answered with the strip's places: the place
// of a tab (TCM_GETITEMRECT) and the tab at a point (TCM_HITTEST), in the control's client
// pixels, as accessibility clients and automation ask them. False for every other message.
bool AnswerStripQuery(const TabControl& tabs, WindowMessage& m) {
    const HWND window = m.window;
    switch (m.message) {
        case TCM_GETITEMRECT: {
            const int position = static_cast<int>(m.wParam);
            m.result = FALSE;
            if (position >= 0 && position < ShownTabCount(window) && m.lParam) {
                *reinterpret_cast<RECT*>(m.lParam) = ToRect(TabRect(StripLayout(tabs), position));
                m.result = TRUE;
            }
            return true;
        }
        case TCM_HITTEST: {
            auto* test = reinterpret_cast<TCHITTESTINFO*>(m.lParam);
            m.result = -1;
            if (!test) return true;
            const std::optional<int> position = TabAt(StripLayout(tabs), ShownTabCount(window), test->pt.x, test->pt.y);
            test->flags = position ? TCHT_ONITEM : TCHT_NOWHERE;
            m.result = position.value_or(-1);
            return true;
        }
        default: return false;
    }
}

}  // namespace

TabControl::TabControl(Form& form, const ControlSpec& spec)
    : Control(form, spec),
      captions_(static_cast<std::size_t>(spec.tabCount)),
      visible_(static_cast<std::size_t>(spec.tabCount), true) {}

const KindTraits& TabControl::Traits() const { return kTabControl; }

// ---- Pages -----------------------------------------------------------------------------------------

void TabControl::SetTabCaptions(const std::vector<std::wstring>& captions) {
    for (std::size_t tab = 0; tab < captions.size() && tab < captions_.size(); ++tab) captions_[tab] = captions[tab];
    RebuildStrip();
}

std::wstring TabControl::TabCaption(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(captions_.size())) return {};
    return captions_[static_cast<std::size_t>(tab)];
}

void TabControl::SetCurrentTab(int tab) {
    if (tab < 0 || tab >= static_cast<int>(captions_.size())) return;
    const int previous = currentTab_;
    currentTab_ = tab;
    Form& form = Owner();
    if (Status created = form.CreateControlsOfCurrentPages(); !created) {
        currentTab_ = previous;
        RebuildStrip();  // the strip shows the page that stays, not the one clicked
        if (form.onPageNotCreated) form.onPageNotCreated(created);
        return;
    }
    // The tab the strip already shows selected needs no new strip.
    const HWND window = WindowOf(*this);
    const bool selected = tab == previous && window && !stripStale_ &&
                          SendMessageW(window, TCM_GETCURSEL, 0, 0) == PositionOfPage(visible_, tab).value_or(-1);
    if (!selected) RebuildStrip();
    form.UpdateVisibility();
    if (tab != previous && onTabClick) onTabClick(previous);
}

void TabControl::SetTabVisible(int tab, bool visible) {
    if (tab < 0 || tab >= static_cast<int>(visible_.size())) return;
    visible_[static_cast<std::size_t>(tab)] = visible;
    RebuildStrip();
}

bool TabControl::TabVisible(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(visible_.size())) return false;
    return visible_[static_cast<std::size_t>(tab)];
}

// ---- The native control --------------------------------------------------------------------------

// Ours to draw: the same look on every platform and theme.
void TabControl::Made() {
    win32::UnthemeWindow(win32::ToWindowHandle(WindowOf(*this)));
    RebuildStrip();
}

void TabControl::Place() {
    Control::Place();
    RebuildStrip();
}

// The captions, the shown tabs or the current page changed: the native control is filled again
// the next time anything asks it or it paints (BringStripUpToDate), once for a run of changes.
void TabControl::RebuildStrip() {
    const HWND window = WindowOf(*this);
    if (!window) return;
    stripStale_ = true;
    InvalidateRect(window, nullptr, TRUE);
}

// Puts the shown tabs into the native control and selects the current page's tab, when a change
// is waiting.
void TabControl::BringStripUpToDate() {
    const HWND window = WindowOf(*this);
    if (!window || !stripStale_) return;
    stripStale_ = false;  // first: filling it sends messages that come back here
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    SendMessageW(window, TCM_DELETEALLITEMS, 0, 0);
    int position = 0;
    for (std::size_t tab = 0; tab < captions_.size(); ++tab) {
        if (!visible_[tab]) continue;
        std::wstring caption = captions_[tab];
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(window, TCM_INSERTITEMW, static_cast<WPARAM>(position++), reinterpret_cast<LPARAM>(&item));
    }
    const int selected = PositionOfPage(visible_, currentTab_).value_or(-1);
    SendMessageW(window, TCM_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
}

bool TabControl::Answer(WindowMessage& m) {
    if (ReadsTabItems(m.message)) BringStripUpToDate();
    switch (m.message) {
        case WM_NCHITTEST:
            // The native tab control lets the pointer fall through to the window beneath wherever
            // it has no tab of its own; the strip and the page here are ours.
            m.result = HTCLIENT;
            return true;
        case WM_KEYDOWN:
            // The strip runs downward: Up and Down move as Left and Right do across.
            if (m.wParam != VK_UP && m.wParam != VK_DOWN) return false;
            m.result = CallOwnProcedure(
                *this, WindowMessage{m.window, m.message, static_cast<WPARAM>(m.wParam == VK_UP ? VK_LEFT : VK_RIGHT), m.lParam});
            return true;
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            // The strip's focus mark comes and goes with the focus.
            InvalidateRect(m.window, nullptr, FALSE);
            return false;
        case WM_ERASEBKGND:
            PaintForBackground(m.window, Native(), reinterpret_cast<HDC>(m.wParam),
                               [this](HDC dc) { Paint(Canvas{dc}); });
            m.result = 1;
            return true;
        case WM_PAINT:
            PaintForUpdate(m.window, Native(), [this](HDC dc) { Paint(Canvas{dc}); });
            m.result = 0;
            return true;
        default: return AnswerStripQuery(*this, m);
    }
}

// A press of the left button: the tab control takes the focus, and a tab under the pointer that is
// not selected yet becomes selected as a click on the native control would.
void TabControl::Pressed(WindowMessage& m) {
    m.result = 0;
    if (m.message != WM_LBUTTONDOWN) return;
    const HWND window = m.window;
    const std::optional<int> position =
        TabAt(StripLayout(*this), ShownTabCount(window), GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam));
    SetFocus();
    if (!position || *position == SelectedPosition(window)) return;
    SendMessageW(window, TCM_SETCURSEL, static_cast<WPARAM>(*position), 0);
    NMHDR header{window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(GetParent(window), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

// The native control's selection changed (TCN_SELCHANGE): its page becomes current.
void TabControl::Reflected(WindowMessage& m) {
    if (m.message != WM_NOTIFY || reinterpret_cast<const NMHDR*>(m.lParam)->code != static_cast<UINT>(TCN_SELCHANGE)) {
        return;
    }
    const std::optional<int> page = PageAtPosition(visible_, SelectedPosition(m.window));
    if (page) SetCurrentTab(*page);
}

// The page, one fill inside its raised edge, goes straight to the screen: nothing is drawn over
// anything there. Only the strip, where tabs lie over their background, is drawn off screen, with
// the 2 pixels of the page's edge that the selected tab covers.
void TabControl::Paint(const Canvas& canvas) const {
    const TabStripLayout layout = StripLayout(*this);
    const RECT page = ToRect(TabPageRect(layout));
    PaintPage(canvas.dc, page);
    const RECT strip{page.right - 2, 0, layout.width, layout.height};
    {
        win32::OffscreenPaint offscreen(canvas.dc, strip);
        PaintStrip(offscreen.Get(), *this, layout, page);
    }
}

// Beneath a transparent control it shows the page's colour.
void TabControl::PaintBeneath(const Canvas& canvas) const {
    RECT page;
    GetClientRect(WindowOf(*this), &page);
    FillSolid(canvas.dc, page, GetSysColor(COLOR_BTNFACE));
}

Color TabControl::ContentsBackdrop() const { return static_cast<Color>(GetSysColor(COLOR_BTNFACE)); }

}  // namespace pellarine::ui
