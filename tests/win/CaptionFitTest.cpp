// Every caption of both windows, in every shipped language, measured against its control: the
// real windows are opened with the shipped Language.ini, and each text is measured with the font
// its control is given, at 96, 120, 144 and 192 DPI. Controls in the platform's message font are
// measured a second time in the message font of Windows 7 to 11, Segoe UI 9 pt, which the players'
// Windows gives them; where the machine lacks that face, GDI answers with the nearest one it has,
// and a failure names the face it measured with.
// The same windows are read for what they say (WindowTexts): no shipped language shows a text of
// the English windows, and a player's file of the original key table leaves no text missing.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/CodePage.h"
#include "core/ExtractCommand.h"
#include "core/LanguageFile.h"
#include "core/LanguageInstaller.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/TabStripGeometry.h"
#include "core/TextKeys.h"
#include "host/HostFileSystem.h"
#include "platform/ui/GdiObjects.h"
#include "support/ExpectedVersion.h"
#include "support/MainWindowFixture.h"
#include "support/ShippedLanguages.h"
#include "support/SourceFiles.h"
#include "windows/formOrvaneConfig.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {
namespace {

// How the framework and the system lay a caption into its control, in pixels at 96 DPI: the
// check box or option circle with the gap before its text, a push button's edge and focus
// rectangle on each side, the place of a frame's caption and the margin of a turned tab caption.
constexpr int kBoxAndGap = 13 + 4;
constexpr int kButtonMargin = 4;
constexpr int kFrameCaptionTwips = 120;
constexpr int kFrameCaptionEnd = 4;
constexpr int kTabCaptionMargin = 8;
// The shield a button shows when a press asks for administrator rights (BCM_SETSHIELD): a small
// icon and the gap before the text. The buttons that can show it are the start buttons and the
// installer's (formOrvaneMain::UpdateShields).
constexpr int kShieldAndGap = 16 + 4;
constexpr std::wstring_view kShieldButtons[] = {L"cmdRunMyst", L"cmdRunUru", L"cmdConfig"};
constexpr int kStripInsetTwips = 60;  // as the tab strip lays out its tabs

// The largest page count the extraction's status line is measured with.
constexpr std::int32_t kManyPages = 9999;

LanguageTable ShippedTable(const char* language) {
    std::ifstream in(host::ToHostPath(testing::SourcePath(std::string("resources/lang/") + language + "/Language.ini")),
                     std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseLanguageFile(Windows1252().Decode(bytes));
}

struct FontChoice {
    std::wstring face;
    double points = 0;
    bool bold = false;
};

// The font a control is given (as the framework's font cache chooses it).
FontChoice FontOf(const ui::Control& control) {
    if (!control.Font().face.empty()) {
        return {std::wstring(control.Font().face), control.Font().points, control.Font().bold};
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
    win32::ScopedGetDC screen(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    return {metrics.lfMessageFont.lfFaceName, std::abs(metrics.lfMessageFont.lfHeight) * 72.0 / dpi,
            metrics.lfMessageFont.lfWeight >= FW_BOLD};
}

// A caption to measure and the room its control gives it.
struct Caption {
    std::wstring where;  // window, control and index
    std::wstring text;
    ui::ControlKind kind;
    ui::TwipsRect place;
    FontChoice font;
    bool messageFont = false;
    bool shield = false;  // a button that may show the shield beside its caption
};

struct Measured {
    std::wstring face;  // what GDI gave for the face asked for
    int needed = 0;     // width, or for wrapping labels the height of the wrapped text
    int room = 0;
};

int Px(int twips, int dpi) { return MulDiv(twips, dpi, 1440); }

Measured Measure(HDC dc, const Caption& caption, const FontChoice& font, int dpi) {
    LOGFONTW logical{};
    logical.lfHeight = -static_cast<LONG>(std::lround(font.points * dpi / 72.0));
    logical.lfWeight = font.bold ? FW_BOLD : FW_NORMAL;
    logical.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(logical.lfFaceName, font.face.c_str(), LF_FACESIZE);
    win32::UniqueFont handle(CreateFontIndirectW(&logical));
    win32::ScopedSelect selected(dc, handle.Get());
    Measured m;
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    m.face = face;
    const std::wstring& text = caption.text;
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    m.needed = extent.cx;
    const int width = Px(caption.place.width, dpi);
    switch (caption.kind) {
        case ui::ControlKind::CommandButton:
            m.room = width - 2 * MulDiv(kButtonMargin, dpi, 96) - (caption.shield ? MulDiv(kShieldAndGap, dpi, 96) : 0);
            break;
        case ui::ControlKind::OptionButton:
        case ui::ControlKind::CheckBox: m.room = width - MulDiv(kBoxAndGap, dpi, 96); break;
        case ui::ControlKind::Frame: m.room = width - Px(kFrameCaptionTwips, dpi) - kFrameCaptionEnd; break;
        case ui::ControlKind::TabControl: {
            const TabStripLayout layout{.width = width, .height = Px(caption.place.height, dpi), .depth = 0,
                                        .inset = Px(kStripInsetTwips, dpi), .tabCount = kMainTabCount};
            const PixelRect face = TabFaceRect(layout, 0, false);
            m.room = face.bottom - face.top - kTabCaptionMargin;
            break;
        }
        case ui::ControlKind::Label: {
            // Wrapped as the label paints it; a label lower than one line still shows one.
            RECT rect{0, 0, width, 0};
            DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                      DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
            TEXTMETRICW metrics{};
            GetTextMetricsW(dc, &metrics);
            const int height = Px(caption.place.height, dpi);
            if (rect.right > width) {  // a word longer than the label
                m.needed = rect.right;
                m.room = width;
            } else {
                m.needed = rect.bottom;
                m.room = std::max<int>(height, metrics.tmHeight);
            }
            break;
        }
        default: m.room = width; break;
    }
    return m;
}

class CaptionFit : public testing::MainWindowFixture {
protected:
    void TearDown() override {
        config_.reset();
        MainWindowFixture::TearDown();
    }

    // Opens both windows in the language of `table` and collects every caption they show, with the
    // status lines' texts set into their labels as the work sets them. `everyText` adds the labels
    // that size to their text and the tooltips, which need no measuring.
    std::vector<Caption> CaptionsIn(LanguageTable table, bool everyText = false) {
        UseLanguageTable(std::move(table));
        State() = SharedState{};
        State().AlternativeUruFolder = L"C:\\Uru";  // the second Uru button shows too
        State().InstalledLanguages = LanguageFlags{};
        window_ = std::make_unique<formOrvaneMain>();
        EXPECT_TRUE(window_->Create().ok());
        window_->lblVersion().SetText(VersionLabelText());
        config_ = std::make_unique<formOrvaneConfig>();
        EXPECT_TRUE(config_->Create(*window_).ok());

        std::vector<Caption> captions;
        const auto add = [&](const wchar_t* form, const ui::Control& control, const std::wstring& text) {
            std::wstring where = std::wstring(form) + L"." + std::wstring(control.Name());
            if (control.Index() >= 0) where += L"(" + std::to_wstring(control.Index()) + L")";
            const FontChoice font = FontOf(control);
            const bool shield = std::find(std::begin(kShieldButtons), std::end(kShieldButtons), control.Name()) !=
                                std::end(kShieldButtons);
            captions.push_back({where, text, control.Kind(), control.Place(), font, control.Font().face.empty(), shield});
        };
        const auto addForm = [&](const wchar_t* form, const ui::Form& window) {
            for (const auto& control : window.Controls()) {
                switch (control->Kind()) {
                    case ui::ControlKind::TabControl:
                        for (const std::wstring& tab : control->As<ui::TabControl>()->TabCaptions()) {
                            add(form, *control, tab);
                        }
                        break;
                    case ui::ControlKind::TextBox:                       // the player's text
                    case ui::ControlKind::Picture:
                    case ui::ControlKind::PictureBox:
                    case ui::ControlKind::Shape: break;
                    default:
                        if (control->Text().empty()) break;
                        if (const ui::Label* label = control->As<ui::Label>();
                            label && label->SizesToText() && !everyText) {
                            break;
                        }
                        add(form, *control, control->Text());
                }
                if (everyText && !control->Tooltip().empty()) add(form, *control, control->Tooltip());
            }
        };
        addForm(L"formOrvaneMain", *window_);
        addForm(L"formOrvaneConfig", *config_);

        // The status lines, with the longest texts the work gives them.
        ui::Control& progress = window_->Get(L"lblProgress");
        for (const std::wstring& status : {GetText(text::kExtractStatusCheck), GetText(text::kExtractStatusSearch),
                                           ExtractStatusText(kManyPages)}) {
            add(L"formOrvaneMain", progress, status);
        }
        ui::Control& status = config_->Get(L"lblStatus");
        std::vector<std::wstring> statuses = {GetText(text::kConfigStatusCalcTasks), DvdSearchStatusText(1),
                                              DvdSearchStatusText(2), GetText(text::kConfigStatusUninstall)};
        for (const MystLanguage& language : kMystLanguages) {
            const std::wstring name = language.folder;
            for (const wchar_t* file : {L"sound.m4b", L"data.m4b"}) {
                statuses.push_back(CopyStatusText(std::wstring(L"W:\\common\\data\\") + name + L"\\" + file));
            }
        }
        for (const std::wstring& text : statuses) add(L"formOrvaneConfig", status, text);
        return captions;
    }

    std::unique_ptr<formOrvaneConfig> config_;
};

TEST_F(CaptionFit, EveryCaptionOfEveryShippedLanguageFitsItsControl) {
    win32::MemoryDC dc(nullptr);
    std::size_t measured = 0;
    for (const char* language : test::kShippedLanguages) {
        for (const Caption& caption : CaptionsIn(ShippedTable(language))) {
            std::vector<FontChoice> fonts = {caption.font};
            if (caption.messageFont) fonts.push_back({L"Segoe UI", 9, false});
            for (const FontChoice& font : fonts) {
                for (int dpi : {96, 120, 144, 192}) {
                    const Measured m = Measure(dc, caption, font, dpi);
                    ++measured;
                    EXPECT_LE(m.needed, m.room)
                        << language << " " << ::testing::PrintToString(caption.where) << " at " << dpi << " DPI in "
                        << ::testing::PrintToString(font.face) << " " << font.points << " pt (measured with "
                        << ::testing::PrintToString(m.face) << "): " << ::testing::PrintToString(caption.text);
                }
            }
        }
        config_.reset();
        window_.reset();
        testing::PumpMessages();
    }
    EXPECT_GT(measured, std::size(test::kShippedLanguages) * 4u * 40u) << "every caption of both windows was measured";
}

class WindowTexts : public CaptionFit {};

// The names a window shows in every language, each before any name inside it.
constexpr std::wstring_view kNames[] = {
    formOrvaneMain::kWebAddress, formOrvaneMain::kWebHost, L"Pellarine", L"Until Uru", L"Uru", L"Myst IV",
    L"Myst 4", L"Revelation", L"DVD", L"Shorah", L"Ilse Dravik", L"Dravik", L"Teodor Vashlin", L"Margit Aulen",
    L"Jean-Luc Perrot", L"Lantern Circle",
};

bool IsBlankOrMark(wchar_t c) { return std::iswspace(c) || c == L'\u00A0' || std::iswpunct(c); }

// The pieces of a shown text that its language file words: the text cut at its line breaks and
// where the program joins pieces (" - ", parentheses, double quotes), each trimmed of blanks and
// marks. A piece of nothing but names, numbers and marks, a path or the version number is no one
// language's, and is left out.
std::vector<std::wstring> WordedPieces(std::wstring text) {
    if (const std::size_t at = text.find(test::kExpectedVersionLabelNumber); at != std::wstring::npos) {
        text.erase(at, std::wcslen(test::kExpectedVersionLabelNumber));
    }
    for (std::wstring_view join : {L"\r\n", L" - ", L"(", L")", L"\""}) {
        for (std::size_t at; (at = text.find(join)) != std::wstring::npos;) text.replace(at, join.size(), L"\n");
    }
    std::vector<std::wstring> pieces;
    std::wistringstream lines(text);
    for (std::wstring piece; std::getline(lines, piece);) {
        if (piece.find(L'\\') != std::wstring::npos) continue;  // a path
        while (!piece.empty() && IsBlankOrMark(piece.back())) piece.pop_back();
        while (!piece.empty() && IsBlankOrMark(piece.front())) piece.erase(0, 1);
        std::wstring words = piece;
        for (std::wstring_view name : kNames) {
            for (std::size_t at; (at = words.find(name)) != std::wstring::npos;) words.erase(at, name.size());
        }
        if (std::ranges::any_of(words, [](wchar_t c) { return std::iswalpha(c) != 0; })) pieces.push_back(piece);
    }
    return pieces;
}

TEST(WordedPieces, LeaveOutNamesNumbersAndWhatTheProgramJoins) {
    struct Case { std::wstring text; std::vector<std::wstring> pieces; };
    const Case cases[] = {
        {L"Myst IV (Journal)", {L"Journal"}},
        {std::wstring(L"Versi\u00F3n ") + test::kExpectedVersionLabelNumber + L" - by Dravik", {L"Versi\u00F3n", L"by Dravik"}},
        {L"Welcome!\r\n\r\nPellarine is made by Dravik.", {L"Welcome", L"Pellarine is made by Dravik"}},
        {L"Copying \"W:\\common\\data\\german\\sound.m4b\" ...", {L"Copying"}},
        {L"Looking for Myst 4 (DVD 2) ...", {L"Looking for Myst 4"}},
        {L"Uru", {}},
        {L"9999 of the pages", {L"9999 of the pages"}},
    };
    for (const Case& c : cases) EXPECT_EQ(WordedPieces(c.text), c.pieces) << ::testing::PrintToString(c.text);
}

// Words that a language writes as English does, and that are that language's own: they are what a
// native writes there. Any other piece that the English windows show too is English left standing.
struct SameAsEnglish {
    const char* language;
    std::wstring_view piece;
    const char* why;
};
constexpr SameAsEnglish kOwnWordsSpelledAsInEnglish[] = {
    {"de", L"Version", "German's word for a program's version, as in Windows' own \"Version\""},
    {"fr", L"Version", "French's word for it (Windows: \"Version\")"},
};

// No text of a shipped language's windows (the main window's four pages and tabs, the installer
// window, their status lines and tooltips) is one that the English windows show, names and the
// version number aside: an English text left in a translated window fails here.
TEST_F(WindowTexts, NoShippedLanguageShowsATextOfTheEnglishWindows) {
    std::set<std::wstring> english;
    for (const Caption& caption : CaptionsIn(ShippedTable("en"), true)) {
        for (std::wstring& piece : WordedPieces(caption.text)) english.insert(std::move(piece));
    }
    ASSERT_GT(english.size(), 30u);
    std::set<std::pair<std::string, std::wstring>> exemptionsUsed;
    for (const char* language : test::kShippedLanguages) {
        if (std::string_view(language) == "en") continue;
        for (const Caption& caption : CaptionsIn(ShippedTable(language), true)) {
            for (const std::wstring& piece : WordedPieces(caption.text)) {
                if (!english.contains(piece)) continue;
                const auto own = std::ranges::find_if(kOwnWordsSpelledAsInEnglish, [&](const SameAsEnglish& word) {
                    return word.language == std::string_view(language) && word.piece == piece;
                });
                if (own != std::end(kOwnWordsSpelledAsInEnglish)) {
                    exemptionsUsed.emplace(language, piece);
                    continue;
                }
                ADD_FAILURE() << language << " " << ::testing::PrintToString(caption.where) << " shows the English "
                              << ::testing::PrintToString(piece) << " in " << ::testing::PrintToString(caption.text);
            }
        }
    }
    for (const SameAsEnglish& word : kOwnWordsSpelledAsInEnglish) {
        EXPECT_TRUE(exemptionsUsed.contains({word.language, std::wstring(word.piece)}))
            << word.language << " no longer shows " << ::testing::PrintToString(std::wstring(word.piece))
            << ": take it out of the list";
    }
}

// A player's file written to the original key table, and to nothing more: every text both windows
// show is a real one (the texts added since are the built-in English ones).
TEST_F(WindowTexts, AFileOfTheKeyTableAloneLeavesNoTextMissing) {
    std::ifstream in(host::ToHostPath(testing::SourcePath("tests/data/lang/key-table-only.ini")), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<Caption> captions = CaptionsIn(ParseLanguageFile(Windows1252().Decode(bytes)), true);
    EXPECT_GT(captions.size(), 40u);
    bool portuguese = false;
    for (const Caption& caption : captions) {
        EXPECT_EQ(caption.text.find(kMissingText), std::wstring::npos)
            << ::testing::PrintToString(caption.where) << ": " << ::testing::PrintToString(caption.text);
        portuguese = portuguese || caption.text == L"Iniciar Myst IV";
    }
    EXPECT_TRUE(portuguese) << "the player's texts are shown";
    const auto credits = std::ranges::find_if(captions, [](const Caption& c) { return c.where == L"formOrvaneMain.lblWelcome"; });
    ASSERT_NE(credits, captions.end());
    EXPECT_NE(credits->text.find(L"Bem-vindo ao Pellarine!"), std::wstring::npos);
    EXPECT_NE(credits->text.find(L"Pellarine is made by Dravik"), std::wstring::npos) << "the credits, in English";
}

// A label wraps only at ordinary spaces (it is drawn by DrawText with DT_WORDBREAK): in a label
// too narrow for "cible :", an ordinary space puts the colon on a line of its own, a no-break
// space keeps it with its word.
TEST(CaptionWrapping, ALabelBreaksAtOrdinarySpacesOnly) {
    win32::MemoryDC dc(nullptr);
    SIZE word{};
    GetTextExtentPoint32W(dc, L"cible", 5, &word);
    const auto lines = [&](const std::wstring& text) {
        RECT rect{0, 0, word.cx, 0};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        return rect.bottom / metrics.tmHeight;
    };
    EXPECT_EQ(lines(L"cible :"), 2);
    EXPECT_EQ(lines(L"cible\u00A0:"), 1);
}

}  // namespace
}  // namespace pellarine
