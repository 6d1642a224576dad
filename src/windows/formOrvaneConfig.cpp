#include "windows/formOrvaneConfig.h"

#include <array>

#include "core/LanguageFile.h"
#include "core/Messages.h"
#include "core/SharedState.h"
#include "core/TextKeys.h"
#include "platform/ui/ControlRows.h"
#include "windows/ResourceIds.h"

namespace pellarine {
namespace {

using ui::ControlKind;
using ui::ControlSpec;

constexpr Color kBanner = Rgb(100, 128, 200);
constexpr Color kWhite = Rgb(255, 255, 255);

// Check box i for language i of kMystLanguages; the buttons follow them in focus order.
// clang-format off
constexpr ControlSpec LanguageBox(int i) {
    return {.name = L"chkLanguage", .kind = ControlKind::CheckBox, .index = i, .container = L"Picture1",
            .place = {60, 60 + 240 * i, 4455, 195}, .backColor = SystemColor(kColorWindow)};
}

// The rows in focus order: Tab goes on to the next row below that takes the focus and is shown.
constexpr auto kControls = ui::JoinRows(std::to_array<ControlSpec>({
    {.name = L"Shape1", .kind = ControlKind::Shape, .place = {1560, -60, 6615, 1215}, .fillColor = kBanner},
    {.name = L"Image1", .kind = ControlKind::Picture, .place = {0, 0, 2460, 4710},
     .picture = {ui::PictureKind::Bitmap, IDB_CONFIG_SIDE}, .inFront = true},
    {.name = L"lblInfo", .kind = ControlKind::Label, .place = {2640, 120, 5175, 915}, .foreColor = kWhite,
     .transparent = true},
    {.name = L"Picture1", .kind = ControlKind::PictureBox, .place = {2940, 1320, 4635, 1575},
     .backColor = SystemColor(kColorWindow)},
}),
    ui::RowsFor<kLanguageCount>(LanguageBox),
    std::to_array<ControlSpec>({
    {.name = L"Frame1", .kind = ControlKind::Frame, .place = {2640, 3960, 5295, 75}},
    {.name = L"cmdRunConfig", .kind = ControlKind::CommandButton, .place = {4020, 4140, 2235, 435}, .isDefault = true},
    {.name = L"cmdCancel", .kind = ControlKind::CommandButton, .place = {6300, 4140, 1635, 435}, .isCancel = true},
    // Shown while the work runs, over the separator and both buttons.
    {.name = L"picProgressContainer", .kind = ControlKind::PictureBox, .place = {2460, 3840, 5595, 855},
     .visible = false, .backColor = kBanner, .inFront = true},
    {.name = L"lblStatus", .kind = ControlKind::Label, .container = L"picProgressContainer",
     .place = {300, 90, 4995, 195}, .foreColor = kWhite, .transparent = true},
    {.name = L"shpProgress", .kind = ControlKind::Shape, .container = L"picProgressContainer",
     .place = {180, 360, 5235, 375}, .shape = ui::ShapeStyle::RoundedRectangle,
     .fillColor = SystemColor(kColorDesktop), .borderColor = SystemColor(kColorButtonFace)},
    {.name = L"picProgress", .kind = ControlKind::PictureBox, .container = L"picProgressContainer",
     .place = {240, 420, 5115, 255}, .foreColor = SystemColor(kColorButtonFace),
     .backColor = SystemColor(kColorDesktop), .fillColor = SystemColor(kColor3dLight)},
}));
// clang-format on
// A language more than Picture1 holds stops the build here, naming the first check box outside it:
// make it taller or the rows closer.
static_assert(NoRowBreaks<ui::EveryRowLiesInsideItsContainer, ui::RowOutsideItsContainer(kControls)>());

constexpr ui::FormSpec kWindow{
    .clientWidth = 8055,
    .clientHeight = 4680,
    .iconResourceId = IDI_CONFIG,
    .showInTaskbar = false,
};

}  // namespace

Color PictureBoxSurface::ResolveSystemColor(std::uint32_t index) const { return ui::ResolveColor(SystemColor(index)); }

void PictureBoxSurface::HorizontalLine(int x1, int y, int x2, Color color) {
    if (x2 > x1) box_.DrawLine(x1, y, x2, y, color);
}

void PictureBoxSurface::FilledBox(int x1, int y1, int x2, int y2, Color color) {
    if (x2 >= x1 && y2 >= y1) box_.DrawBox(x1, y1, x2, y2, color, true);
}

formOrvaneConfig::formOrvaneConfig() = default;

formOrvaneConfig::~formOrvaneConfig() = default;

Status formOrvaneConfig::Create(ui::Form& owner) { return ui::Form::Create(kWindow, kControls, &owner); }

void formOrvaneConfig::FindControls() {
    lblInfo_ = &Get<ui::Label>(L"lblInfo");
    GetArray<ui::CheckBox>(L"chkLanguage", chkLanguage_);
    cmdRunConfig_ = &Get<ui::CommandButton>(L"cmdRunConfig");
    cmdCancel_ = &Get<ui::CommandButton>(L"cmdCancel");
    picProgressContainer_ = &Get<ui::PictureBox>(L"picProgressContainer");
    lblStatus_ = &Get<ui::Label>(L"lblStatus");
    picProgress_ = &Get<ui::PictureBox>(L"picProgress");
}

void formOrvaneConfig::Load() {
    FindControls();
    onUnload = [this] { Form_Unload(); };
    cmdRunConfig_->onClick = [this] { cmdRunConfig_Click(); };
    cmdCancel_->onClick = [this] { cmdCancel_Click(); };

    const LanguageFlags installed = State().InstalledLanguages.value_or(LanguageFlags{});
    for (std::size_t i = 0; i < kLanguageCount; ++i) chkLanguage_[i]->SetValue(installed[i]);

    SetCaption(GetText(text::kConfigTitle));
    lblInfo_->SetText(GetText(text::kConfigLabelInfo));
    for (std::size_t i = 0; i < kLanguageCount; ++i) chkLanguage_[i]->SetText(GetText(kMystLanguages[i].textKey));
    cmdRunConfig_->SetText(GetText(text::kConfigButtonStart));
    cmdCancel_->SetText(GetText(text::kConfigButtonCancel));
}

void formOrvaneConfig::SetStatus(const std::wstring& text) { lblStatus_->SetText(text); }

bool formOrvaneConfig::IsLanguageTicked(std::size_t index) const { return chkLanguage_.at(index)->Value(); }

void formOrvaneConfig::cmdCancel_Click() { Close(); }

// The title-bar close is ignored while the work runs: a copy or removal cut off half way would
// leave a language half there. The DVD prompts offer Cancel, which undoes the run cleanly.
void formOrvaneConfig::Form_Unload() {
    if (!working_) Close();
}

void formOrvaneConfig::cmdRunConfig_Click() {
    if (working_) return;
    working_ = true;
    cmdRunConfig_->SetEnabled(false);
    cmdCancel_->SetEnabled(false);
    picProgressContainer_->SetVisible(true);
    for (ui::CheckBox* box : chkLanguage_) box->SetEnabled(false);
    progress_.emplace(*picProgress_);

    const PlanningOutcome outcome = ApplyLanguageSelection(*this);

    progress_.reset();
    working_ = false;
    outcome_ = outcome;
    Close();
}

std::optional<PlanningOutcome> OpenInstallerWindow(ui::Form& owner) {
    for (;;) {
        formOrvaneConfig window;
        if (Status created = window.Create(owner); !created) {
            ShowWindowNotOpened(created);
            return std::nullopt;
        }
        window.ShowModal(owner);
        if (!window.ReopenRequested()) return window.Outcome();
    }
}

}  // namespace pellarine
