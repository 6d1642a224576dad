#include "platform/ui/kinds/TabControl.h"

#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/TabStripGeometry.h"
#include "platform/Win32CodePage.h"
#include "platform/ui/ControlPainting.h"
#include "platform/ui/NativeParts.h"

namespace pellarine::ui {
namespace {

// Painted by the framework, strip and page alike, with its tabs of its own: no common control
// behind it, so a page of painted controls needs none of them at start-up. It answers the tab
// control's messages about its tabs (TCM_GETITEMCOUNT, TCM_GETITEM, TCM_GETCURSEL, ...), as
// accessibility clients and automation ask them, and those clients get the system's own proxy
// for a tab control, which asks them. It raises the events the system's tab control raises for
// its tabs (Announce), so that a screen reader follows the selection.
constexpr KindTraits kTabControl{.windowClass = kPaintedClass,
                                 .style = WS_TABSTOP,
                                 .takesFocus = true,
                                 .clicks = Clicks::None,
                                 .accessibleAs = WC_TABCONTROLW};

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

void PaintTab(HDC dc, const TabControl& tabs, const TabStripLayout& layout, int position, COLORREF unselected) {
    const bool selected = position == tabs.SelectedPosition();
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
        FitTabCaption(tabs.ShownTabCaption(position), TabCaptionRoom(TabRect(layout, position)), widthOf);
    const int length = static_cast<int>(caption.size());
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption.c_str(), length, &extent);
    const TabCaptionPlace place = PlaceTabCaption(ToPixelRect(face), extent.cx, extent.cy);
    RECT clip = ToRect(place.clip);
    ExtTextOutW(dc, place.x, place.y, ETO_CLIPPED, &clip, caption.c_str(), static_cast<UINT>(length), nullptr);
    if (selected && tabs.HasFocus()) {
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
    const RECT strip{page.right, 0, layout.width, layout.height};
    FillSolid(dc, strip, Resolve(tabs.Owner().BackColor(), COLOR_BTNFACE));
    DrawEdge(dc, &page, EDGE_RAISED, BF_RECT);
    const COLORREF unselected = UnselectedTabColor(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));

    win32::ScopedSelect selectedFont(dc, TurnedFontFor(tabs));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    for (int position = 0; position < tabs.ShownTabCount(); ++position)
        PaintTab(dc, tabs, layout, position, unselected);
}

// A shown tab's caption into an item of the tab control's messages (TCM_GETITEMW or, with
// `Char` = char, TCM_GETITEMA): its text, as much as the buffer holds, and no image or state.
template <class Item, class Char>
LRESULT FillItem(const TabControl& tabs, int position, Item* item) {
    if (!item || position < 0 || position >= tabs.ShownTabCount()) return FALSE;
    if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        const std::wstring caption = tabs.ShownTabCaption(position);
        if constexpr (sizeof(Char) == sizeof(wchar_t)) {
            lstrcpynW(item->pszText, caption.c_str(), item->cchTextMax);
        } else {
            lstrcpynA(item->pszText, win32::AnsiCodePage().Encode(caption).c_str(), item->cchTextMax);
        }
    }
    if (item->mask & TCIF_IMAGE) item->iImage = -1;
    if (item->mask & TCIF_PARAM) item->lParam = 0;
    if (item->mask & TCIF_STATE) item->dwState = 0;
    return TRUE;
}

// An accessibility event about the tab shown at `position` (-1: the tab control itself), for the
// clients that listen (screen readers); the tabs are the children 1, 2, ... of the client object.
void Announce(HWND window, DWORD event, int position = -1) {
    if (window) NotifyWinEvent(event, window, OBJID_CLIENT, position < 0 ? CHILDID_SELF : position + 1);
}

}  // namespace

TabControl::TabControl(Form& form, const ControlSpec& spec)
    : Control(form, spec),
      captions_(static_cast<std::size_t>(spec.tabCount)),
      visible_(static_cast<std::size_t>(spec.tabCount), true),
      selected_(PositionOfPage(visible_, currentTab_).value_or(-1)) {}

const KindTraits& TabControl::Traits() const { return kTabControl; }

// ---- Pages -----------------------------------------------------------------------------------------

void TabControl::SetTabCaptions(const std::vector<std::wstring>& captions) {
    for (std::size_t tab = 0; tab < captions.size() && tab < captions_.size(); ++tab) captions_[tab] = captions[tab];
    ShowStrip();
    for (int position = 0; position < ShownTabCount(); ++position) {
        Announce(WindowOf(*this), EVENT_OBJECT_NAMECHANGE, position);
    }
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
        ShowStrip();  // the strip shows the page that stays, not the one clicked
        if (form.onPageNotCreated) form.onPageNotCreated(created);
        return;
    }
    // The tab the strip already shows selected needs no new strip.
    if (tab != previous || selected_ != PositionOfPage(visible_, tab).value_or(-1)) ShowStrip();
    form.UpdateVisibility();
    if (tab != previous && onTabClick) onTabClick(previous);
}

void TabControl::SetTabVisible(int tab, bool visible) {
    if (tab < 0 || tab >= static_cast<int>(visible_.size())) return;
    const bool changed = TabVisible(tab) != visible;
    visible_[static_cast<std::size_t>(tab)] = visible;
    ShowStrip();
    if (changed) Announce(WindowOf(*this), EVENT_OBJECT_REORDER);  // the tabs after it moved up or down
}

bool TabControl::TabVisible(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(visible_.size())) return false;
    return visible_[static_cast<std::size_t>(tab)];
}

// ---- The strip -------------------------------------------------------------------------------------

int TabControl::ShownTabCount() const {
    int shown = 0;
    for (const bool visible : visible_) shown += visible ? 1 : 0;
    return shown;
}

std::wstring TabControl::ShownTabCaption(int position) const {
    const std::optional<int> page = PageAtPosition(visible_, position);
    return page ? captions_[static_cast<std::size_t>(*page)] : std::wstring();
}

// The captions, the shown tabs or the current page changed: the strip shows the current page's tab
// selected and is painted again.
void TabControl::ShowStrip() {
    Select(PositionOfPage(visible_, currentTab_).value_or(-1));
    if (const HWND window = WindowOf(*this)) InvalidateRect(window, nullptr, TRUE);
}

// The strip shows the tab at `position` selected (-1: none). A new selection is announced as the
// system's tab control announces it: selected, and focused while the tab control has the focus.
void TabControl::Select(int position) {
    if (position == selected_) return;
    selected_ = position;
    if (position < 0) return;
    Announce(WindowOf(*this), EVENT_OBJECT_SELECTION, position);
    if (HasFocus()) Announce(WindowOf(*this), EVENT_OBJECT_FOCUS, position);
}

// The user picks the tab shown at `position` (a click, an arrow key, an accessibility client): its
// page becomes current.
void TabControl::PickShownTab(int position) {
    if (const std::optional<int> page = PageAtPosition(visible_, position)) SetCurrentTab(*page);
}

// The tab control's messages about its tabs, answered as the system's tab control answers them,
// with the strip's places for TCM_GETITEMRECT and TCM_HITTEST (in the control's client pixels).
// The tabs are the program's own: other programs cannot add, change or remove any.
bool TabControl::AnswerTabMessage(WindowMessage& m) {
    const int position = static_cast<int>(m.wParam);
    const bool shown = position >= 0 && position < ShownTabCount();
    switch (m.message) {
        case TCM_GETITEMCOUNT: m.result = ShownTabCount(); return true;
        case TCM_GETROWCOUNT: m.result = 1; return true;
        case TCM_GETCURSEL:
        case TCM_GETCURFOCUS: m.result = selected_; return true;
        case TCM_SETCURSEL:
            // The selection alone, as the system's control does: the page follows a pick.
            m.result = -1;
            if (position < -1 || position >= ShownTabCount()) return true;
            m.result = selected_;
            Select(position);
            InvalidateRect(m.window, nullptr, TRUE);
            return true;
        case TCM_SETCURFOCUS:
            m.result = 0;
            if (shown && position != selected_) PickShownTab(position);
            return true;
        case TCM_GETITEMW:
            m.result = FillItem<TCITEMW, wchar_t>(*this, position, reinterpret_cast<TCITEMW*>(m.lParam));
            return true;
        case TCM_GETITEMA:
            m.result = FillItem<TCITEMA, char>(*this, position, reinterpret_cast<TCITEMA*>(m.lParam));
            return true;
        case TCM_INSERTITEMW:
        case TCM_INSERTITEMA: m.result = -1; return true;
        case TCM_SETITEMW:
        case TCM_SETITEMA:
        case TCM_DELETEITEM:
        case TCM_DELETEALLITEMS: m.result = FALSE; return true;
        case TCM_GETITEMRECT:
            m.result = FALSE;
            if (shown && m.lParam) {
                *reinterpret_cast<RECT*>(m.lParam) = ToRect(TabRect(StripLayout(*this), position));
                m.result = TRUE;
            }
            return true;
        case TCM_HITTEST: {
            auto* test = reinterpret_cast<TCHITTESTINFO*>(m.lParam);
            m.result = -1;
            if (!test) return true;
            const std::optional<int> hit = TabAt(StripLayout(*this), ShownTabCount(), test->pt.x, test->pt.y);
            test->flags = hit ? TCHT_ONITEM : TCHT_NOWHERE;
            m.result = hit.value_or(-1);
            return true;
        }
        default: return false;
    }
}

bool TabControl::Answer(WindowMessage& m) {
    switch (m.message) {
        case WM_GETDLGCODE: m.result = DLGC_WANTARROWS | DLGC_WANTCHARS; return true;
        case WM_GETFONT: m.result = reinterpret_cast<LRESULT>(FontFor(*this, false)); return true;
        case WM_KEYDOWN: {
            // The arrow keys move along the strip (it runs downward: Up and Down as Left and
            // Right), one tab at a time, not round the end.
            const bool back = m.wParam == VK_LEFT || m.wParam == VK_UP;
            if (!back && m.wParam != VK_RIGHT && m.wParam != VK_DOWN) return false;
            const int position = selected_ + (back ? -1 : 1);
            if (position >= 0 && position < ShownTabCount()) PickShownTab(position);
            m.result = 0;
            return true;
        }
        case WM_SETFOCUS:
            // The strip's focus mark comes with the focus, and the focus is on the selected tab.
            InvalidateRect(m.window, nullptr, FALSE);
            if (selected_ >= 0) Announce(m.window, EVENT_OBJECT_FOCUS, selected_);
            return false;
        case WM_KILLFOCUS: InvalidateRect(m.window, nullptr, FALSE); return false;
        case WM_ERASEBKGND:
            PaintForBackground(m.window, Native(), reinterpret_cast<HDC>(m.wParam),
                               [this](HDC dc) { Paint(Canvas{dc}); });
            m.result = 1;
            return true;
        case WM_PAINT:
            PaintForUpdate(m.window, Native(), [this](HDC dc) { Paint(Canvas{dc}); });
            m.result = 0;
            return true;
        default: return AnswerTabMessage(m);
    }
}

// A press of the left button: the tab control takes the focus, and a tab under the pointer that is
// not selected yet is picked.
void TabControl::Pressed(WindowMessage& m) {
    m.result = 0;
    if (m.message != WM_LBUTTONDOWN) return;
    const std::optional<int> position =
        TabAt(StripLayout(*this), ShownTabCount(), GET_X_LPARAM(m.lParam), GET_Y_LPARAM(m.lParam));
    SetFocus();
    if (position && *position != selected_) PickShownTab(*position);
}

// The page, one fill inside its raised edge, goes straight to the screen: nothing is drawn over
// anything there. Only the strip, where tabs lie over their background, is drawn off screen, with
// the 2 pixels of the page's edge that the selected tab covers.
void TabControl::Paint(const Canvas& canvas) const {
    const TabStripLayout layout = StripLayout(*this);
    const RECT page = ToRect(TabPageRect(layout));
    PaintPage(canvas.dc, page);
    const RECT strip{page.right - 2, 0, layout.width, layout.height};
    PaintOffscreen(*this, canvas.dc, strip, [&](HDC offscreen) { PaintStrip(offscreen, *this, layout, page); });
}

// Beneath a transparent control it shows the page's colour.
void TabControl::PaintBeneath(const Canvas& canvas) const {
    RECT page;
    GetClientRect(WindowOf(*this), &page);
    FillSolid(canvas.dc, page, GetSysColor(COLOR_BTNFACE));
}

Color TabControl::ContentsBackdrop() const { return static_cast<Color>(GetSysColor(COLOR_BTNFACE)); }

}  // namespace pellarine::ui
