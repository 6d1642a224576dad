/*
 * Draws a tab control as a page with a strip of turned tabs at its right, and translates between
 * pages and the native control's items. The native control holds items for the visible pages only,
 * so a position in it differs from a page index once a page before it is hidden. Changes to the
 * tabs only set a stale flag and invalidate the window; the items are refilled later, before they
 * are needed. Painting, clicks and layout queries all compute the same strip layout afresh from
 * the client size, so they agree on where a tab lies. A click selects the native item and notifies
 * the parent, and the selection handler turns the position back into a page.
 */
#include "platform/ui/TabStrip.h"

#include <commctrl.h>

#include <optional>
#include <string>
#include <string_view>

#include "core/TabStripGeometry.h"
#include "platform/ui/ControlPainting.h"
#include "platform/ui/NativeParts.h"
#include "platform/Win32Libraries.h"
#include "platform/Win32WindowHandle.h"

namespace pellarine::ui {
namespace {

// Twips, 1440 to the inch, so the strip grows with the DPI: 290 is about 19 pixels at 96 dpi, and
// 60 is 4.
constexpr int kStripDepthTwips = 290;
constexpr int kStripInsetTwips = 60;

TabStripLayout StripLayout(const Control& tabs) {
    RECT client;
    GetClientRect(WindowOf(tabs), &client);
    // The depth is measured across the strip, so it uses the horizontal scale, and the inset uses
    // the vertical one. The tab count includes hidden pages, unlike ShownTabCount, which asks the
    // native control for its items.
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
    LOGFONTW turned{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(tabs, WM_GETFONT, 0, 0)), sizeof(turned), &turned);
    // The angle is in tenths of a degree, counterclockwise: 270 degrees makes the text run
    // downwards.
    turned.lfEscapement = turned.lfOrientation = 2700;
    return win32::UniqueFont(CreateFontIndirectW(&turned));
}

std::wstring ShownCaption(HWND tabs, int position) {
    // Room for 255 characters and the final null; a longer caption is cut.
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
    // The left side is left out, so that the selected tab's face runs into the page without a line
    // between them.
    DrawEdge(dc, &face, EDGE_RAISED, BF_TOP | BF_RIGHT | BF_BOTTOM | BF_SOFT);
    if (!selected) {
        // An unselected tab does get a line there: the right side of a raised edge, 2 pixels wide
        // like the page's own, which sets it apart from the page.
        RECT seam{face.left, face.top, face.left + 2, face.bottom};
        DrawEdge(dc, &seam, EDGE_RAISED, BF_RIGHT);
    }
    // The text is measured as if it were horizontal, whatever the font's turn, so cx is the
    // caption's length down the strip and cy its thickness across it. The caption font must
    // already be selected into `dc`.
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

}  // namespace

void PrepareTabStrip(Control& tabs) {
    // Ours to draw: the same look on every platform and theme.
    win32::UnthemeWindow(win32::ToWindowHandle(WindowOf(tabs)));
    RebuildTabStrip(tabs);
}

void RebuildTabStrip(Control& tabs) {
    const HWND window = WindowOf(tabs);
    if (!window || tabs.Kind() != ControlKind::TabControl) return;
    tabs.Native().stripStale = true;
    // The invalidation belongs with the flag: the later refill does not ask for a repaint itself.
    InvalidateRect(window, nullptr, TRUE);
}

void BringTabStripUpToDate(Control& tabs) {
    const HWND window = WindowOf(tabs);
    if (!window || !tabs.Native().stripStale) return;
    tabs.Native().stripStale = false;  // first: filling it sends messages that come back here
    // Drawing is off while the items are replaced, so that the control does not paint itself half
    // filled.
    SendMessageW(window, WM_SETREDRAW, FALSE, 0);
    SendMessageW(window, TCM_DELETEALLITEMS, 0, 0);
    int position = 0;
    const std::vector<bool>& visible = tabs.TabVisibility();
    for (std::size_t tab = 0; tab < tabs.TabCaptions().size(); ++tab) {
        // Hidden pages get no item and use up no position: with pages 0 and 2 visible and 1
        // hidden, page 2 goes to position 1. The visibility list must have an entry for each
        // caption.
        if (!visible[tab]) continue;
        // A copy, because the item structure takes a pointer to writable text.
        std::wstring caption = tabs.TabCaptions()[tab];
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageW(window, TCM_INSERTITEMW, static_cast<WPARAM>(position++), reinterpret_cast<LPARAM>(&item));
    }
    // When the current page has no position, -1 leaves no tab selected. TCM_SETCURSEL sends no
    // TCN_SELCHANGE, so a refill does not change the current page in turn.
    const int selected = PositionOfPage(visible, tabs.CurrentTab()).value_or(-1);
    SendMessageW(window, TCM_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SendMessageW(window, WM_SETREDRAW, TRUE, 0);
}

namespace {

void PaintPage(HDC dc, RECT page) {
    RECT inside = page;
    // The fill stays 2 pixels inside, where the edge goes, so no pixel of the page is painted
    // twice and it does not flicker.
    InflateRect(&inside, -2, -2);
    FillSolid(dc, inside, GetSysColor(COLOR_BTNFACE));
    DrawEdge(dc, &page, EDGE_RAISED, BF_RECT);
}

void PaintStrip(HDC dc, const Control& tabs, const TabStripLayout& layout, RECT page) {
    const HWND window = WindowOf(tabs);
    const RECT strip{page.right, 0, layout.width, layout.height};
    FillSolid(dc, strip, Resolve(tabs.Owner().BackColor(), COLOR_BTNFACE));
    // The page's edge is drawn again because the off-screen bitmap starts without it; only its
    // rightmost 2 pixels fall within the bitmap.
    DrawEdge(dc, &page, EDGE_RAISED, BF_RECT);
    const COLORREF unselected = UnselectedTabColor(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNSHADOW));

    const win32::UniqueFont font = TurnedFont(window);
    // Declared after the font, so the old font is selected back before the turned one is deleted.
    win32::ScopedSelect selectedFont(dc, font.Get());
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const int selected = SelectedPosition(window);
    for (int position = 0; position < ShownTabCount(window); ++position) {
        PaintTab(dc, window, layout, position, position == selected, unselected);
    }
}

}  // namespace

void PaintTabStrip(HDC dc, const Control& tabs) {
    const TabStripLayout layout = StripLayout(tabs);
    // The page, one fill inside its raised edge, goes straight to the screen: nothing is drawn
    // over anything there. Only the strip, where tabs lie over their background, is drawn off
    // screen, with the 2 pixels of the page's edge that the selected tab covers.
    const RECT page = ToRect(TabPageRect(layout));
    PaintPage(dc, page);
    // With a page ending at 180 in a control 200 wide, the bitmap covers 178 to 200.
    const RECT strip{page.right - 2, 0, layout.width, layout.height};
    {
        // The surface shifts its origin, so PaintStrip uses the control's client coordinates
        // unchanged. The closing brace copies the finished strip to `dc`.
        win32::OffscreenPaint offscreen(dc, strip);
        PaintStrip(offscreen.Get(), tabs, layout, page);
    }
}

void ClickTabStrip(Control& tabs, POINT at) {
    const HWND window = WindowOf(tabs);
    const std::optional<int> position = TabAt(StripLayout(tabs), ShownTabCount(window), at.x, at.y);
    // The focus is taken even when the press misses every tab or hits the selected one.
    SetFocus(window);
    if (!position || *position == SelectedPosition(window)) return;
    SendMessageW(window, TCM_SETCURSEL, static_cast<WPARAM>(*position), 0);
    // Selecting by message does not notify the parent, so the notice a real click would cause is
    // sent by hand, after the selection has changed, because its handler reads the new position.
    NMHDR header{window, static_cast<UINT_PTR>(GetDlgCtrlID(window)), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(GetParent(window), WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

bool AnswerTabStripQuery(const Control& tabs, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const HWND window = WindowOf(tabs);
    switch (message) {
        case TCM_GETITEMRECT: {
            const int position = static_cast<int>(wParam);
            // A bad position or a null pointer still counts as answered, with FALSE, so the native
            // control does not reply with its own layout.
            result = FALSE;
            if (position >= 0 && position < ShownTabCount(window) && lParam) {
                *reinterpret_cast<RECT*>(lParam) = ToRect(TabRect(StripLayout(tabs), position));
                result = TRUE;
            }
            return true;
        }
        case TCM_HITTEST: {
            auto* test = reinterpret_cast<TCHITTESTINFO*>(lParam);
            result = -1;
            if (!test) return true;
            const std::optional<int> position = TabAt(StripLayout(tabs), ShownTabCount(window), test->pt.x, test->pt.y);
            test->flags = position ? TCHT_ONITEM : TCHT_NOWHERE;
            result = position.value_or(-1);
            return true;
        }
        default: return false;
    }
}

void TabSelectionChanged(Control& tabs) {
    // The reverse of the refill: with page 1 hidden, position 1 is page 2. If the position matches
    // no page, the current one stays.
    const std::optional<int> page = PageAtPosition(tabs.TabVisibility(), SelectedPosition(WindowOf(tabs)));
    if (page) tabs.SetCurrentTab(*page);
}

}  // namespace pellarine::ui
