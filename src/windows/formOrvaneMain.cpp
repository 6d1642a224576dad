#include "windows/formOrvaneMain.h"

#include <array>
#include <string>
#include <vector>

#include "core/LanguageFile.h"
#include "core/Messages.h"
#include "core/Services.h"
#include "core/SharedState.h"
#include "core/Startup.h"
#include "core/TextKeys.h"
#include "platform/ui/ControlRows.h"
#include "windows/ResourceIds.h"

namespace pellarine {
namespace {

using ui::Border;
using ui::ControlKind;
using ui::ControlSpec;
using ui::PictureKind;

constexpr ui::FontSpec kTabFont{L"Arial", 8.25};
constexpr ui::FontSpec kTextBoxFont{L"Courier New", 8.25};

// Language option k and flag k of a language frame: one row of the frame per language, in the order
// of kMystLanguages (the options in focus order as they come). An option's text does not wrap, so
// the option reaches far enough into the empty frame for the longest language name of the shipped
// files (German "Dutch") in the players' message font. The rows must fit the frame: checked below.
// The row makers are written as rows of the table below.
constexpr int kLanguageRowPitch = 540;
// clang-format off
constexpr ControlSpec LanguageOption(std::wstring_view name, int k, std::wstring_view frame) {
    return {.name = name, .kind = ControlKind::OptionButton, .index = k, .container = frame,
            .place = {960, 420 + kLanguageRowPitch * k, 2400, 195}};
}
constexpr ControlSpec LanguageFlag(std::wstring_view name, int k, std::wstring_view frame) {
    return {.name = name, .kind = ControlKind::Picture, .index = k, .container = frame,
            .place = {240, 300 + kLanguageRowPitch * k, 480, 480}, .picture = {PictureKind::Icon, IDI_FLAG_FIRST + k}};
}
// The options and flags of the first `Count` languages.
template <std::size_t Count>
constexpr auto LanguageOptions(std::wstring_view name, std::wstring_view frame) {
    return ui::RowsFor<Count>([=](int k) { return LanguageOption(name, k, frame); });
}
template <std::size_t Count>
constexpr auto LanguageFlags(std::wstring_view name, std::wstring_view frame) {
    return ui::RowsFor<Count>([=](int k) { return LanguageFlag(name, k, frame); });
}
constexpr ControlSpec Header(std::wstring_view name, MainTab page, int bitmap) {
    return {.name = name, .kind = ControlKind::Picture, .container = L"SSTab1", .page = page,
            .place = {240, 240, 6015, 1815}, .border = Border::Single, .picture = {PictureKind::Bitmap, bitmap}};
}

// The rows in focus order: Tab goes on to the next row below that takes the focus and is shown.
constexpr auto kControls = ui::JoinRows(std::to_array<ControlSpec>({
    {.name = L"SSTab1", .kind = ControlKind::TabControl, .place = {60, 60, 6825, 6780},
     .font = kTabFont, .tabCount = kMainTabCount},

    // The welcome page.
    Header(L"imgHeaderWelcome", kWelcomeTab, IDB_HEADER_WELCOME),
    {.name = L"imgLabelShorah", .kind = ControlKind::Picture, .container = L"SSTab1", .page = kWelcomeTab,
     .place = {2400, 2280, 1530, 495}, .tooltip = L"Shorah", .picture = {PictureKind::Metafile, IDR_SHORAH_LETTERING}},
    {.name = L"lblWelcome", .kind = ControlKind::Label, .container = L"SSTab1", .page = kWelcomeTab,
     .place = {240, 2880, 6015, 2835}},
    {.name = L"imgWelcome", .kind = ControlKind::Picture, .container = L"SSTab1", .page = kWelcomeTab,
     .place = {2040, 2880, 2250, 2790}, .visible = false, .picture = {PictureKind::Bitmap, IDB_WELCOME_HIDDEN}},
    {.name = L"lblWebsite", .kind = ControlKind::Label, .container = L"SSTab1", .page = kWelcomeTab,
     .place = {240, 5820, 6060, 195}},
    {.name = L"lblWebsiteLink", .kind = ControlKind::Label, .container = L"SSTab1", .page = kWelcomeTab,
     .place = {240, 6030, -1, 195}, .foreColor = 0x00C00000},
    {.name = L"Frame2", .kind = ControlKind::Frame, .container = L"SSTab1", .page = kWelcomeTab,
     .place = {60, 6360, 6375, 75}},
    {.name = L"lblVersion", .kind = ControlKind::Label, .container = L"SSTab1", .page = kWelcomeTab,
     .place = {120, 6480, 6255, 195}, .foreColor = SystemColor(kColor3dDarkShadow),
     .transparent = true},

    // The Uru language page.
    Header(L"imgHeaderUruLang", kUruLanguageTab, IDB_HEADER_URULANG),
    {.name = L"fraLanguageUru", .kind = ControlKind::Frame, .container = L"SSTab1", .page = kUruLanguageTab,
     .place = {240, 2220, 6015, 3735}},
}),
    LanguageOptions<kUruLanguageCount>(L"optLanguageUru", L"fraLanguageUru"),
    LanguageFlags<kUruLanguageCount>(L"imgUruFlag", L"fraLanguageUru"),
    std::to_array<ControlSpec>({
    {.name = L"cmdRunUru", .kind = ControlKind::CommandButton, .index = 0, .container = L"SSTab1", .page = kUruLanguageTab,
     .place = {4380, 6120, 1875, 435}},
    {.name = L"cmdRunUru", .kind = ControlKind::CommandButton, .index = 1, .container = L"SSTab1", .page = kUruLanguageTab,
     .place = {2400, 6120, 1875, 435}, .visible = false},

    // The Myst IV language page.
    Header(L"imgHeaderMyst4Lang", kMystLanguageTab, IDB_HEADER_MYST4LANG),
    {.name = L"fraLanguage", .kind = ControlKind::Frame, .container = L"SSTab1", .page = kMystLanguageTab,
     .place = {240, 2220, 6015, 3735}},
}),
    LanguageOptions<kLanguageCount>(L"optLanguage", L"fraLanguage"),
    LanguageFlags<kLanguageCount>(L"imgMyst4Flag", L"fraLanguage"),
    std::to_array<ControlSpec>({
    // Wider than the other buttons: beside its caption it may carry the shield (UpdateShields), and
    // the page's row has room up to cmdRunMyst.
    {.name = L"cmdConfig", .kind = ControlKind::CommandButton, .container = L"SSTab1", .page = kMystLanguageTab,
     .place = {240, 6120, 2235, 435}},
    {.name = L"cmdRunMyst", .kind = ControlKind::CommandButton, .container = L"SSTab1", .page = kMystLanguageTab,
     .place = {4380, 6120, 1875, 435}},

    // The Myst IV journal page.
    Header(L"imgHeaderMyst4Journal", kMystJournalTab, IDB_HEADER_MYST4JOURNAL),
    {.name = L"fraJournal", .kind = ControlKind::Frame, .container = L"SSTab1", .page = kMystJournalTab,
     .place = {240, 2220, 6015, 3735}},
    {.name = L"lblSavegamePath", .kind = ControlKind::Label, .container = L"fraJournal",
     .place = {180, 360, 5595, 195}},
    {.name = L"txtSavegamePath", .kind = ControlKind::TextBox, .container = L"fraJournal",
     .place = {180, 600, 4035, 285}, .font = kTextBoxFont},
    {.name = L"cmdBrowseSavegame", .kind = ControlKind::CommandButton, .container = L"fraJournal",
     .place = {4320, 600, 1455, 315}},
    {.name = L"lblExtractDir", .kind = ControlKind::Label, .container = L"fraJournal",
     .place = {180, 1020, 5595, 195}},
    {.name = L"txtExtractDir", .kind = ControlKind::TextBox, .container = L"fraJournal",
     .place = {180, 1260, 4035, 285}, .font = kTextBoxFont},
    {.name = L"cmdBrowseExtractDir", .kind = ControlKind::CommandButton, .container = L"fraJournal",
     .place = {4320, 1260, 1455, 315}},
    {.name = L"lblImageFileformat", .kind = ControlKind::Label, .container = L"fraJournal",
     .place = {180, 1680, 3315, 195}},
    {.name = L"txtFilenameFormatImage", .kind = ControlKind::TextBox, .container = L"fraJournal",
     .place = {180, 1920, 5595, 285}, .text = L"image<3>", .font = kTextBoxFont},
    {.name = L"lblTextFileFormat", .kind = ControlKind::Label, .container = L"fraJournal",
     .place = {180, 2340, 3315, 195}},
    {.name = L"txtFilenameFormatText", .kind = ControlKind::TextBox, .container = L"fraJournal",
     .place = {180, 2580, 5595, 285}, .text = L"page<3>", .font = kTextBoxFont},
    {.name = L"lblFormatInfo", .kind = ControlKind::Label, .container = L"fraJournal",
     .place = {180, 3000, 5595, 615}, .foreColor = SystemColor(kColorGrayText)},
    {.name = L"cmdExtractJournal", .kind = ControlKind::CommandButton, .container = L"SSTab1", .page = kMystJournalTab,
     .place = {4380, 6120, 1875, 435}},
    // The progress area covers the extract button's row while an extraction runs.
    {.name = L"picProgressContainer", .kind = ControlKind::PictureBox, .container = L"SSTab1", .page = kMystJournalTab,
     .place = {0, 6060, 6505, 710}, .visible = false, .backColor = 0x00C88064, .inFront = true},
    {.name = L"lblProgress", .kind = ControlKind::Label, .container = L"picProgressContainer",
     .place = {240, 240, 6015, 195}, .foreColor = 0x00FFFFFF, .transparent = true,
     .align = ui::TextAlign::Center},
}));
// clang-format on
// A language more than the frames hold stops the build here, naming the first row outside its
// frame: make the frames taller or the rows closer.
static_assert(NoRowBreaks<ui::EveryRowLiesInsideItsContainer, ui::RowOutsideItsContainer(kControls)>());

constexpr ui::FormSpec kWindow{
    .caption = L"Pellarine",
    .clientWidth = 6900,
    .clientHeight = 6900,
    .backColor = SystemColor(kColor3dDarkShadow),
    .iconResourceId = IDI_PELLARINE,
};

}  // namespace

formOrvaneMain::formOrvaneMain() = default;

formOrvaneMain::~formOrvaneMain() = default;

Status formOrvaneMain::Create() { return ui::Form::Create(kWindow, kControls); }

void formOrvaneMain::EnableInstalledLanguages() {
    const auto& installed = State().InstalledLanguages;
    if (!installed) return;
    for (std::size_t k = 0; k < kLanguageCount; ++k) optLanguage_[k]->SetEnabled((*installed)[k]);
}

void formOrvaneMain::FindControls() {
    SSTab1_ = &Get<ui::TabControl>(L"SSTab1");
    imgLabelShorah_ = &Get<ui::Picture>(L"imgLabelShorah");
    lblWelcome_ = &Get<ui::Label>(L"lblWelcome");
    imgWelcome_ = &Get<ui::Picture>(L"imgWelcome");
    lblWebsite_ = &Get<ui::Label>(L"lblWebsite");
    lblWebsiteLink_ = &Get<ui::Label>(L"lblWebsiteLink");
    lblVersion_ = &Get<ui::Label>(L"lblVersion");
    fraLanguageUru_ = &Get<ui::Frame>(L"fraLanguageUru");
    GetArray<ui::OptionButton>(L"optLanguageUru", optLanguageUru_);
    GetArray<ui::CommandButton>(L"cmdRunUru", cmdRunUru_);
    fraLanguage_ = &Get<ui::Frame>(L"fraLanguage");
    GetArray<ui::OptionButton>(L"optLanguage", optLanguage_);
    cmdConfig_ = &Get<ui::CommandButton>(L"cmdConfig");
    cmdRunMyst_ = &Get<ui::CommandButton>(L"cmdRunMyst");
    fraJournal_ = &Get<ui::Frame>(L"fraJournal");
    lblSavegamePath_ = &Get<ui::Label>(L"lblSavegamePath");
    txtSavegamePath_ = &Get<ui::TextBox>(L"txtSavegamePath");
    cmdBrowseSavegame_ = &Get<ui::CommandButton>(L"cmdBrowseSavegame");
    lblExtractDir_ = &Get<ui::Label>(L"lblExtractDir");
    txtExtractDir_ = &Get<ui::TextBox>(L"txtExtractDir");
    cmdBrowseExtractDir_ = &Get<ui::CommandButton>(L"cmdBrowseExtractDir");
    lblImageFileformat_ = &Get<ui::Label>(L"lblImageFileformat");
    txtFilenameFormatImage_ = &Get<ui::TextBox>(L"txtFilenameFormatImage");
    lblTextFileFormat_ = &Get<ui::Label>(L"lblTextFileFormat");
    txtFilenameFormatText_ = &Get<ui::TextBox>(L"txtFilenameFormatText");
    lblFormatInfo_ = &Get<ui::Label>(L"lblFormatInfo");
    cmdExtractJournal_ = &Get<ui::CommandButton>(L"cmdExtractJournal");
    picProgressContainer_ = &Get<ui::PictureBox>(L"picProgressContainer");
    lblProgress_ = &Get<ui::Label>(L"lblProgress");
}

void formOrvaneMain::Load() {
    FindControls();
    BindHandlers();
    ui::TabControl& tabs = SSTab1();
    std::vector<std::wstring> captions(kMainTabCount);
    captions[kWelcomeTab] = GetText(text::kMainTabWelcome);
    captions[kUruLanguageTab] = L"Uru (" + GetText(text::kMainTabLang) + L")";
    captions[kMystLanguageTab] = L"Myst IV (" + GetText(text::kMainTabLang) + L")";
    captions[kMystJournalTab] = L"Myst IV (" + GetText(text::kMainTabJournal) + L")";
    tabs.SetTabCaptions(captions);
    // The welcome text ends with a blank line of its own, which the credits follow.
    lblWelcome_->SetText(GetText(text::kMainLabelWelcome) + GetText(text::kMainLabelCredits));
    lblWebsite_->SetText(GetText(text::kMainLabelWebsite));
    lblWebsiteLink_->SetText(kWebHost);
    lblWebsiteLink_->SetTooltip(kWebAddress);

    fraLanguageUru_->SetText(GetText(text::kMainFrameLang));
    for (std::size_t k = 0; k < kUruLanguageCount; ++k) optLanguageUru_[k]->SetText(GetText(kMystLanguages[k].textKey));
    const bool untilUru = IsUntilUruInstalled();
    if (!State().AlternativeUruFolder.empty()) cmdRunUru_[1]->SetVisible(true);
    cmdRunUru_[0]->SetText(GetText(untilUru ? text::kMainButtonRunUntilUru : text::kMainButtonRunUru));
    cmdRunUru_[1]->SetText(GetText(untilUru ? text::kMainButtonRunUru : text::kMainButtonRunUntilUru));

    fraLanguage_->SetText(GetText(text::kMainFrameLang));
    for (std::size_t k = 0; k < kLanguageCount; ++k) optLanguage_[k]->SetText(GetText(kMystLanguages[k].textKey));
    cmdConfig_->SetText(GetText(text::kMainButtonConfig));
    cmdRunMyst_->SetText(GetText(text::kMainButtonRunMyst4));

    fraJournal_->SetText(GetText(text::kMainFrameJournal));
    cmdBrowseSavegame_->SetText(GetText(text::kMainButtonBrowse));
    cmdBrowseExtractDir_->SetText(GetText(text::kMainButtonBrowse));
    cmdExtractJournal_->SetText(GetText(text::kMainButtonExtract));
    lblSavegamePath_->SetText(GetText(text::kMainLabelSavegamePath));
    lblExtractDir_->SetText(GetText(text::kMainLabelExtractDir));
    lblImageFileformat_->SetText(GetText(text::kMainLabelImageFileFormat));
    lblTextFileFormat_->SetText(GetText(text::kMainLabelTextFileFormat));
    lblFormatInfo_->SetText(GetText(text::kMainLabelFormatInfo));
}

void formOrvaneMain::BindHandlers() {
    onUnload = [this] { Form_Unload(); };
    onPageNotCreated = [](const Status& why) { ShowWindowNotOpened(why); };
    SSTab1_->onTabClick = [this](int previous) { SSTab1_Click(previous); };
    SSTab1_->onMouseMove = [this](const ui::MouseEvent& e) { SSTab1_MouseMove(e); };
    lblWebsiteLink_->onClick = [this] { lblWebsiteLink_Click(); };
    lblWebsiteLink_->onMouseMove = [this](const ui::MouseEvent& e) { lblWebsiteLink_MouseMove(e); };
    imgLabelShorah_->onMouseDown = [this](const ui::MouseEvent& e) { imgLabelShorah_MouseDown(e); };
    imgLabelShorah_->onMouseUp = [this](const ui::MouseEvent& e) { imgLabelShorah_MouseUp(e); };

    HighlightWhileFocused(*txtSavegamePath_, *txtSavegamePath_);
    HighlightWhileFocused(*cmdBrowseSavegame_, *txtSavegamePath_);
    HighlightWhileFocused(*txtExtractDir_, *txtExtractDir_);
    HighlightWhileFocused(*cmdBrowseExtractDir_, *txtExtractDir_);
    HighlightWhileFocused(*txtFilenameFormatImage_, *txtFilenameFormatImage_);
    HighlightWhileFocused(*txtFilenameFormatText_, *txtFilenameFormatText_);

    cmdBrowseSavegame_->onClick = [this] { cmdBrowseSavegame_Click(); };
    cmdBrowseExtractDir_->onClick = [this] { cmdBrowseExtractDir_Click(); };
    cmdExtractJournal_->onClick = [this] { cmdExtractJournal_Click(); };
    cmdRunMyst_->onClick = [this] { cmdRunMyst_Click(); };
    cmdConfig_->onClick = [this] { cmdConfig_Click(); };
    // Whether a start asks for administrator rights can depend on the language chosen.
    for (ui::Control* option : optLanguage_) option->onClick = [this] { UpdateShields(); };
    for (ui::Control* option : optLanguageUru_) option->onClick = [this] { UpdateShields(); };
    for (int index = 0; index < 2; ++index) {
        ui::CommandButton& button = *cmdRunUru_[static_cast<std::size_t>(index)];
        button.onMouseUp = [this, index](const ui::MouseEvent& e) { cmdRunUru_MouseUp(index, e); };
        // A mouse click has already raised the release above; Enter and Space act as one.
        button.onClick = [this, index, &button] {
            if (!button.LastClickByMouse()) cmdRunUru_MouseUp(index, ui::MouseEvent{});
        };
    }
}

// The text box shows the tooltip colours while it or its browse button has the focus.
void formOrvaneMain::HighlightWhileFocused(ui::Control& focusTaker, ui::TextBox& textBox) {
    focusTaker.onGotFocus = [&textBox] {
        textBox.SetBackColor(SystemColor(kColorInfoBackground));
        textBox.SetForeColor(SystemColor(kColorInfoText));
    };
    focusTaker.onLostFocus = [&textBox] {
        textBox.SetBackColor(SystemColor(kColorWindow));
        textBox.SetForeColor(SystemColor(kColorWindowText));
    };
}

// Closing the window ends the program at once.
void formOrvaneMain::Form_Unload() { CurrentServices().launcher->EndProgram(); }

// Each page's start button becomes the default button; the welcome page keeps the one before. A
// page's buttons are made when it is first shown, and get their shields then.
void formOrvaneMain::SSTab1_Click(int) {
    switch (SSTab1().CurrentTab()) {
        case kUruLanguageTab: SetDefaultButton(cmdRunUru_[0]); break;
        case kMystLanguageTab: SetDefaultButton(cmdRunMyst_); break;
        case kMystJournalTab: SetDefaultButton(cmdExtractJournal_); break;
        default: break;
    }
    if (SSTab1().CurrentTab() == kUruLanguageTab || SSTab1().CurrentTab() == kMystLanguageTab) UpdateShields();
}

void formOrvaneMain::SSTab1_MouseMove(const ui::MouseEvent&) { lblWebsiteLink_->SetUnderlined(false); }

void formOrvaneMain::lblWebsiteLink_MouseMove(const ui::MouseEvent&) { lblWebsiteLink_->SetUnderlined(true); }

void formOrvaneMain::lblWebsiteLink_Click() {
    CurrentServices().shell->OpenAddress(NativeHandle(), lblWebsiteLink_->Tooltip());
}

void formOrvaneMain::imgLabelShorah_MouseDown(const ui::MouseEvent& event) {
    if (event.button == ui::kRightButton && event.shift == (ui::kShiftKey | ui::kAltKey)) {
        lblWelcome_->SetVisible(false);
        imgWelcome_->SetVisible(true);
    }
}

void formOrvaneMain::imgLabelShorah_MouseUp(const ui::MouseEvent&) {
    if (!lblWelcome_->Visible()) {
        lblWelcome_->SetVisible(true);
        imgWelcome_->SetVisible(false);
    }
}

}  // namespace pellarine
