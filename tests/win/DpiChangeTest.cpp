// Both windows moved to monitors of other DPIs, as the system moves them (WM_GETDPISCALEDSIZE, then
// WM_DPICHANGED with the place it suggests): every control's place and font follow the table's
// twips at the new DPI, the pictures come from the drawing made for it, and the window icons are
// made for it.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/ArtworkScale.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "support/KeyEchoLanguage.h"
#include "support/MainWindowFixture.h"
#include "windows/ResourceIds.h"
#include "windows/formOrvaneConfig.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {
namespace {

// Named by the SDK only for newer Windows than the program's.
constexpr UINT kDpiChanged = 0x02E0;        // WM_DPICHANGED
constexpr UINT kGetDpiScaledSize = 0x02E4;  // WM_GETDPISCALEDSIZE

// The DPIs of common monitor scales (125 %, 150 %, 200 %), and back to 100 %.
constexpr int kDpis[] = {120, 144, 192, 96};

HWND HandleOf(const ui::Form& form) { return testing::Handle(form); }

// Moves `form` to a monitor of `dpi` whose corner is the screen's, as the system does: it asks the
// size the window wants there, then tells it the DPI and the place. Returns that place.
RECT MoveToDpi(ui::Form& form, int dpi) {
    const HWND window = HandleOf(form);
    SIZE wanted{};
    EXPECT_TRUE(SendMessageW(window, kGetDpiScaledSize, dpi, reinterpret_cast<LPARAM>(&wanted)));
    RECT suggested{0, 0, wanted.cx, wanted.cy};
    SendMessageW(window, kDpiChanged, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    testing::PumpMessages();
    return suggested;
}

// The whole size of `window` with a client area of `width` x `height` at `dpi`, by the system's
// measure of its caption and edges there.
SIZE FrameSizeAt(HWND window, int width, int height, int dpi) {
    using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    const auto adjust = reinterpret_cast<AdjustForDpi>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    RECT frame{0, 0, width, height};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    if (adjust) adjust(&frame, style, FALSE, exStyle, dpi);
    else AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

RECT ClientPlaceOf(const ui::Form& form, const ui::Control& control) {
    RECT r;
    GetWindowRect(testing::Handle(control), &r);
    MapWindowPoints(nullptr, HandleOf(form), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

SIZE BitmapSize(int resourceId) {
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(resourceId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    BITMAP info{};
    if (bitmap) GetObjectW(bitmap, sizeof(info), &info);
    if (bitmap) DeleteObject(bitmap);
    return {info.bmWidth, info.bmHeight};
}

// Where the table puts `control` at `dpi`, in the form's client pixels: its place in twips added
// up through its containers; a bitmap takes its 1x drawing's size at that DPI, plus its border.
RECT TablePlaceAt(const ui::Control& control, int dpi) {
    int left = control.Place().left, top = control.Place().top;
    for (const ui::Control* up = control.Container(); up; up = up->Container()) {
        left += up->Place().left;
        top += up->Place().top;
    }
    const auto px = [dpi](int twips) { return MulDiv(twips, dpi, 1440); };
    RECT r{px(left), px(top), px(left + control.Place().width), px(top + control.Place().height)};
    const ui::Picture* picture = control.As<ui::Picture>();
    if (picture && picture->Resource().kind == ui::PictureKind::Bitmap) {
        const SIZE size = BitmapSize(picture->Resource().resourceId);
        const int border = picture->BorderStyle() == ui::Border::Single ? 2 : 0;
        r.right = r.left + MulDiv(size.cx, dpi, 96) + border;
        r.bottom = r.top + MulDiv(size.cy, dpi, 96) + border;
    }
    return r;
}

int FontHeightOf(const ui::Control& control) {
    const auto font = reinterpret_cast<HFONT>(SendMessageW(testing::Handle(control), WM_GETFONT, 0, 0));
    LOGFONTW logical{};
    if (font) GetObjectW(font, sizeof(logical), &logical);
    return logical.lfHeight;
}

// A control's font size in points: the table's, or the system's message font (given in pixels at
// the test prefix's 96 DPI).
double PointsOf(const ui::Control& control) {
    if (!control.Font().face.empty()) return control.Font().points;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    return std::abs(metrics.lfMessageFont.lfHeight) * 72.0 / 96;
}

// The width of the icon the system shows for `window`: its own (WM_SETICON), else its class's.
int IconWidth(HWND window, WPARAM which) {
    auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, which == ICON_BIG ? GCLP_HICON : GCLP_HICONSM));
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) return 0;
    BITMAP bits{};
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bits), &bits);
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    return bits.bmWidth;
}

class DpiChange : public testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        InstallBothGames();
        program_.MakeFile(L"Language.ini", testing::KeyEchoLanguageFile(testing::kAngledKeys));
        ASSERT_EQ(PrepareStartup(L"", program_.path(), false), StartupResult::Continue);
        formOrvaneMain& main = OpenWindow(L"");
        testing::OpenEveryPage(main.SSTab1());
        main.SSTab1().SetCurrentTab(0);
        config_ = std::make_unique<formOrvaneConfig>();
        ASSERT_TRUE(config_->Create(main).ok());
        config_->Show();
        testing::PumpMessages();
    }
    void TearDown() override {
        config_.reset();
        MainWindowFixture::TearDown();
    }

    // `form` asked for the frame of the table's client area at `dpi` and took the place it was
    // given; every control with a window lies where the table puts it at `dpi`, in a font of its
    // size there; the icons are the system's sizes there.
    void ExpectLaidOutAt(const ui::Form& form, int dpi, SIZE clientTwips, const RECT& given) {
        EXPECT_EQ(form.TwipsToPixelsX(1440), dpi);
        const SIZE frame =
            FrameSizeAt(HandleOf(form), MulDiv(clientTwips.cx, dpi, 1440), MulDiv(clientTwips.cy, dpi, 1440), dpi);
        EXPECT_EQ(given.right - given.left, frame.cx);
        EXPECT_EQ(given.bottom - given.top, frame.cy);
        RECT taken;
        GetWindowRect(HandleOf(form), &taken);
        EXPECT_TRUE(EqualRect(&taken, &given)) << taken.right << " x " << taken.bottom << " for " << given.right
                                               << " x " << given.bottom;
        for (const auto& c : form.Controls()) {
            if (c->NativeHandle() == kNoWindow) continue;
            SCOPED_TRACE(std::string(c->Name().begin(), c->Name().end()) + "(" + std::to_string(c->Index()) + ")");
            const RECT expected = TablePlaceAt(*c, dpi);
            const RECT shown = ClientPlaceOf(form, *c);
            EXPECT_EQ(shown.left, expected.left);
            EXPECT_EQ(shown.top, expected.top);
            if (const ui::Label* label = c->As<ui::Label>(); !label || !label->SizesToText()) {
                EXPECT_EQ(shown.right, expected.right);
                EXPECT_EQ(shown.bottom, expected.bottom);
            }
            if (FontHeightOf(*c) != 0) {
                EXPECT_EQ(FontHeightOf(*c), -std::lround(PointsOf(*c) * dpi / 72.0));
            }
        }
        EXPECT_EQ(IconWidth(HandleOf(form), ICON_BIG), MulDiv(32, dpi, 96));
        EXPECT_EQ(IconWidth(HandleOf(form), ICON_SMALL), MulDiv(16, dpi, 96));
    }

    std::unique_ptr<formOrvaneConfig> config_;
};

TEST_F(DpiChange, BothWindowsLayEveryControlFontAndIconOutAgainFromTheTable) {
    // Made at 96 DPI (the test prefix's); the client sizes in twips are the tables'.
    ASSERT_EQ(window_->TwipsToPixelsX(1440), 96);
    const auto clientTwips = [](const ui::Form& form) {
        RECT client;
        GetClientRect(HandleOf(form), &client);
        return SIZE{client.right * 15, client.bottom * 15};
    };
    const SIZE mainTwips = clientTwips(*window_), configTwips = clientTwips(*config_);
    for (const ui::Form* form : {static_cast<const ui::Form*>(window_.get()), static_cast<const ui::Form*>(config_.get())}) {
        EXPECT_EQ(IconWidth(HandleOf(*form), ICON_BIG), 32);
        EXPECT_EQ(IconWidth(HandleOf(*form), ICON_SMALL), 16);
    }
    for (int dpi : kDpis) {
        SCOPED_TRACE(std::to_string(dpi) + " DPI");
        const RECT mainPlace = MoveToDpi(*window_, dpi);
        const RECT configPlace = MoveToDpi(*config_, dpi);
        ExpectLaidOutAt(*window_, dpi, mainTwips, mainPlace);
        ExpectLaidOutAt(*config_, dpi, configTwips, configPlace);
    }
}

// Controls of a page first shown after the move are made at the new DPI.
TEST_F(DpiChange, APageFirstShownAfterTheMoveIsMadeAtTheNewDpi) {
    window_.reset();
    config_.reset();
    formOrvaneMain& main = OpenWindow(L"");
    MoveToDpi(main, 192);
    testing::PickTab(main.SSTab1(), 3);
    const ui::Control& box = main.Get(L"txtExtractDir");
    EXPECT_EQ(ClientPlaceOf(main, box).left, TablePlaceAt(box, 192).left);
    EXPECT_EQ(ClientPlaceOf(main, box).right, TablePlaceAt(box, 192).right);
}

// At 144 and 192 DPI a picture shows the drawing made for that DPI pixel for pixel (no scaling
// is needed); at 120 DPI the 144 one reduced, which is neither drawing's pixels.
TEST_F(DpiChange, PicturesShowTheDrawingMadeForTheDpi) {
    struct Shown {
        const ui::Form* form;
        const wchar_t* name;
        int resource;
    };
    const Shown pictures[] = {{window_.get(), L"imgHeaderWelcome", IDB_HEADER_WELCOME},
                              {config_.get(), L"Image1", IDB_CONFIG_SIDE}};
    for (int dpi : {144, 192}) {
        SCOPED_TRACE(std::to_string(dpi) + " DPI");
        MoveToDpi(*window_, dpi);
        MoveToDpi(*config_, dpi);
        for (const Shown& picture : pictures) {
            const ui::Picture& control = picture.form->Get<ui::Picture>(picture.name);
            ASSERT_EQ(control.Resource().resourceId, picture.resource);
            const int drawing = ArtworkResource(picture.resource, ArtworkDrawingFor(dpi));
            HBITMAP bitmap = static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(drawing),
                                                             IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
            ASSERT_NE(bitmap, nullptr) << "no drawing " << drawing;
            BITMAP info{};
            GetObjectW(bitmap, sizeof(info), &info);
            const int border = control.BorderStyle() == ui::Border::Single ? 1 : 0;
            RECT client;
            GetClientRect(testing::Handle(control), &client);
            EXPECT_EQ(client.right - 2 * border, info.bmWidth);
            EXPECT_EQ(client.bottom - 2 * border, info.bmHeight);
            UpdateWindow(HandleOf(*picture.form));
            HDC source = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(source, bitmap);
            HDC dc = GetDC(testing::Handle(control));
            int differing = 0, compared = 0;
            for (int y = 3; y < info.bmHeight; y += info.bmHeight / 7) {
                for (int x = 5; x < info.bmWidth; x += info.bmWidth / 11) {
                    ++compared;
                    if (GetPixel(dc, x + border, y + border) != GetPixel(source, x, y)) ++differing;
                }
            }
            EXPECT_EQ(differing, 0) << "of " << compared << " pixels";
            ReleaseDC(testing::Handle(control), dc);
            SelectObject(source, old);
            DeleteDC(source);
            DeleteObject(bitmap);
        }
    }
}

}  // namespace
}  // namespace pellarine
