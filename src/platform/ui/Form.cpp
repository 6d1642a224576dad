#include "platform/ui/Form.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "core/TabStripGeometry.h"
#include "core/ZOrder.h"
#include "platform/ProgramFault.h"
#include "platform/Win32Error.h"
#include "platform/Win32WindowHandle.h"
#include "platform/ui/Dpi.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/Kinds.h"
#include "platform/ui/NativeParts.h"
#include "platform/ui/Pictures.h"
#include "platform/ui/WindowProcedures.h"

namespace pellarine::ui {

Form::Form() : native_(std::make_unique<NativeForm>()) {}

Form::~Form() {
    if (owner_ != nullptr && owner_->modalForm_ == this) owner_->modalForm_ = nullptr;
    Close();
    ReleaseControls();
}

bool Form::IsCreated() const { return native_->window != nullptr; }

WindowHandle Form::NativeHandle() const { return win32::ToWindowHandle(native_->window); }

void Form::ReleaseControls() {
    controls_.clear();
    zOrder_.clear();
    defaultButton_ = nullptr;
    native_->lastFocus = nullptr;
    native_->fonts.clear();
    native_->defaultFontFace.clear();
    native_->icon.Reset();
    native_->smallIcon.Reset();
}

int Form::TwipsToPixelsX(int twips) const { return MulDiv(twips, dpiX_, 1440); }
int Form::TwipsToPixelsY(int twips) const { return MulDiv(twips, dpiY_, 1440); }
int Form::PixelsToTwipsX(int pixels) const { return MulDiv(pixels, 1440, dpiX_); }
int Form::PixelsToTwipsY(int pixels) const { return MulDiv(pixels, 1440, dpiY_); }

Status Form::Create(const FormSpec& spec, std::span<const ControlSpec> table, Form* owner) {
    RegisterWindowClasses();
    Close();
    ReleaseControls();
    owner_ = owner;
    backColor_ = spec.backColor;
    dpiX_ = dpiY_ = SystemDpi();
    clientWidth_ = spec.clientWidth;
    clientHeight_ = spec.clientHeight;
    iconResourceId_ = spec.iconResourceId;

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    DWORD exStyle = 0;
    if (spec.showInTaskbar && !owner) exStyle |= WS_EX_APPWINDOW;
    const RECT frame =
        FrameForClient(TwipsToPixelsX(clientWidth_), TwipsToPixelsY(clientHeight_), style, exStyle, dpiX_);
    const int width = frame.right;
    const int height = frame.bottom;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int left = work.left + std::max(0L, (work.right - work.left - width) / 2);
    const int top = work.top + std::max(0L, (work.bottom - work.top - height) / 2);

    const std::wstring caption(spec.caption);
    // Its class gives it the icons at the system's DPI.
    native_->window =
        CreateWindowExW(exStyle, FormClass(iconResourceId_), caption.c_str(), style, left, top, width, height,
                        owner ? WindowOf(*owner) : nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!native_->window) {
        return win32::FailureStatus();
    }
    // On a monitor of another DPI than the system's, the window takes that one, and icons for it,
    // before its controls are made.
    if (const int dpi = DpiOfWindow(native_->window); dpi != dpiX_) {
        dpiX_ = dpiY_ = dpi;
        const RECT resized =
            FrameForClient(TwipsToPixelsX(clientWidth_), TwipsToPixelsY(clientHeight_), style, exStyle, dpi);
        SetWindowPos(native_->window, nullptr, 0, 0, resized.right, resized.bottom,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        SetWindowIcons();
    }
    if (Status created = CreateControls(table); !created) {
        Close();
        ReleaseControls();
        return created;
    }
    Load();
    return Status::Ok();
}

namespace {

// The one place where a row's kind becomes its class.
std::unique_ptr<Control> MakeControl(Form& form, const ControlSpec& row) {
    switch (row.kind) {
        case ControlKind::TabControl: return std::make_unique<TabControl>(form, row);
        case ControlKind::CommandButton: return std::make_unique<CommandButton>(form, row);
        case ControlKind::Label: return std::make_unique<Label>(form, row);
        case ControlKind::TextBox: return std::make_unique<TextBox>(form, row);
        case ControlKind::OptionButton: return std::make_unique<OptionButton>(form, row);
        case ControlKind::CheckBox: return std::make_unique<CheckBox>(form, row);
        case ControlKind::Frame: return std::make_unique<Frame>(form, row);
        case ControlKind::Picture: return std::make_unique<Picture>(form, row);
        case ControlKind::PictureBox: return std::make_unique<PictureBox>(form, row);
        case ControlKind::Shape: return std::make_unique<Shape>(form, row);
    }
    return std::make_unique<Label>(form, row);
}

}  // namespace

// A control object for every row, in table order, and the windows of those on the current pages,
// then stacked and shown as their containers and pages say.
Status Form::CreateControls(std::span<const ControlSpec> table) {
    for (const ControlSpec& row : table) controls_.push_back(MakeControl(*this, row));
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (!table[i].container.empty()) controls_[i]->container_ = FindControl(table[i].container);
    }
    ComputeStackingOrder();
    for (const ControlSpec& row : table) {
        if (row.isDefault) SetDefaultButton(&Get<CommandButton>(row.name, row.index));
    }
    if (Status created = CreateControlsOfCurrentPages(); !created) return created;
    UpdateVisibility();
    return Status::Ok();
}

namespace {

// On every tab page it lies on, from its own container up to the window, that page is current.
bool OnCurrentPages(const Control& control) {
    for (const Control* c = &control; c->Container(); c = c->Container()) {
        if (!c->Container()->ShowsPage(c->Page())) return false;
    }
    return true;
}

}  // namespace

// The windows are made from the top of the stack down: the system puts each new child window
// beneath its siblings, so they already stand as they should and are rarely moved.
Status Form::CreateControlsOfCurrentPages() {
    std::vector<Control*> made;
    for (auto c = zOrder_.rbegin(); c != zOrder_.rend(); ++c) {
        Control& control = **c;
        if (WindowOf(control) || !OnCurrentPages(control)) continue;
        if (Status created = CreateControl(control); !created) {
            for (Control* undone : made) DestroyControlWindow(*undone);
            return created;
        }
        made.push_back(&control);
    }
    if (!made.empty()) ApplyStackingOrder();
    return Status::Ok();
}

void Form::DestroyControlWindow(Control& control) {
    NativeControl& native = control.Native();
    if (native.window) DestroyWindow(native.window);  // its WM_NCDESTROY lets go of the handle
    native.window = nullptr;
    native.brush.Reset();
    native.toolRegistered = false;
}

// The window of the control's kind, made, then placed by the kind.
Status Form::CreateControl(Control& c) {
    NativeControl& native = c.Native();
    const KindTraits& kind = c.Traits();
    const std::wstring text = c.Text();
    // Made visible at once while the form is hidden: nothing is drawn yet, and the form need not
    // show it afterwards. Later (a page made current) it waits for UpdateVisibility, so that the
    // page before is hidden first.
    const DWORD visible = c.IsShown() && !IsWindowVisible(native_->window) ? WS_VISIBLE : 0;
    // Made where it goes, so placing it moves nothing. Painted controls carry their caption as
    // window text too, for screen readers and automation.
    const Control::PixelPlace place = c.WindowPlace();
    if (!kind.Painted()) LoadCommonControls();
    native.window =
        CreateWindowExW(kind.exStyle, kind.windowClass, text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | visible | kind.style,
                        place.x, place.y, std::max(place.width, 0), std::max(place.height, 0), native_->window, nullptr,
                        GetModuleHandleW(nullptr), kind.Painted() ? &c : nullptr);
    if (!native.window) {
        return win32::FailureStatus();
    }
    if (!kind.Painted()) SubclassControl(c);
    c.Made();
    c.Place();
    if (!c.Enabled()) EnableWindow(native.window, FALSE);
    return Status::Ok();
}

void Form::SetWindowIcons() {
    WindowIcons icons = LoadWindowIcons(iconResourceId_, dpiX_);
    // The window lets go of the icons before they are destroyed.
    if (icons.large) SendMessageW(native_->window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icons.large.Get()));
    if (icons.little)
        SendMessageW(native_->window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icons.little.Get()));
    native_->icon = std::move(icons.large);
    native_->smallIcon = std::move(icons.little);
}

Form::PixelRect Form::FrameAtDpi(int dpi) const {
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(native_->window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(native_->window, GWL_EXSTYLE));
    const RECT frame =
        FrameForClient(MulDiv(clientWidth_, dpi, 1440), MulDiv(clientHeight_, dpi, 1440), style, exStyle, dpi);
    return {.width = frame.right, .height = frame.bottom};
}

void Form::ChangeDpi(int dpi, const PixelRect& suggested) {
    if (!IsCreated()) return;
    // The fonts of the old DPI stay until every control has taken its new one.
    const std::vector<CachedFont> oldFonts = std::move(native_->fonts);
    native_->fonts.clear();
    dpiX_ = dpiY_ = dpi;
    SetWindowPos(native_->window, nullptr, suggested.left, suggested.top, suggested.width, suggested.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowIcons();
    for (const auto& c : controls_) {
        if (WindowOf(*c)) c->Place();
    }
    InvalidateRect(native_->window, nullptr, TRUE);
}

// The stacking rule is the core's (core/ZOrder.h).
void Form::ComputeStackingOrder() {
    std::vector<StackedControl> stack;
    for (auto& c : controls_) stack.push_back({c->Container() ? IndexOf(*c->Container()) : -1, c->InFront()});
    zOrder_.clear();
    for (std::size_t index : pellarine::StackingOrder(stack)) zOrder_.push_back(controls_[index].get());
}

namespace {

struct ChildWindows {
    HWND parent;
    std::vector<HWND> topDown;
};

BOOL CALLBACK CollectChildWindow(HWND window, LPARAM parameter) {
    auto* children = reinterpret_cast<ChildWindows*>(parameter);
    if (GetParent(window) == children->parent) children->topDown.push_back(window);
    return TRUE;
}

}  // namespace

// The native windows follow the stacking order; those that already stand so are left alone.
void Form::ApplyStackingOrder() {
    ComputeStackingOrder();
    ChildWindows children{native_->window, {}};
    EnumChildWindows(native_->window, CollectChildWindow, reinterpret_cast<LPARAM>(&children));
    std::vector<HWND> wanted;
    for (auto c = zOrder_.rbegin(); c != zOrder_.rend(); ++c) {
        if (const HWND window = WindowOf(**c)) wanted.push_back(window);
    }
    if (children.topDown == wanted) return;
    for (Control* c : zOrder_) {
        if (const HWND window = WindowOf(*c)) {
            SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
}

int Form::IndexOf(const Control& control) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        if (controls_[i].get() == &control) return static_cast<int>(i);
    }
    return -1;
}

Control* Form::FindControl(std::wstring_view name, int index) const {
    for (auto& c : controls_) {
        if (c->Name() == name && c->Index() == index) return c.get();
    }
    return nullptr;
}

Control& Form::Get(std::wstring_view name, int index) const {
    Control* c = FindControl(name, index);
    if (!c) ReportNoSuchControl(L"control", name, index);
    return *c;
}

void Form::ReportNoSuchControl(std::wstring_view kind, std::wstring_view name, int index) {
    std::wstring text = L"The window has no " + std::wstring(kind) + L" " + std::wstring(name);
    if (index >= 0) text += L"(" + std::to_wstring(index) + L")";
    ReportProgramFault(text);
}

void Form::UpdateVisibility() {
    HWND focus = GetFocus();
    bool focusLost = false;
    for (auto& c : controls_) {
        const HWND window = WindowOf(*c);
        if (!window) continue;
        const bool shown = c->IsShown();
        // The window's own visible flag: IsWindowVisible is false for all while the form is hidden.
        const bool flagged = (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0;
        if (shown == flagged) continue;
        if (!shown && focus == window) focusLost = true;
        ShowWindow(window, shown ? SW_SHOWNA : SW_HIDE);
    }
    if (!focusLost) return;
    // The focus on a page that went goes to the tab control.
    for (TabControl* tabs : ControlsOf<TabControl>()) {
        if (tabs->IsShown()) {
            tabs->SetFocus();
            return;
        }
    }
    MoveFocus(FocusDirection::Forward);
}

void Form::Show() {
    if (!native_->window) return;
    ShowWindow(native_->window, SW_SHOW);
    UpdateWindow(native_->window);
}

void Form::Hide() {
    if (native_->window) ShowWindow(native_->window, SW_HIDE);
}

bool Form::IsShown() const { return native_->window && IsWindowVisible(native_->window); }

void Form::ShowModal(Form& owner) {
    if (!native_->window) return;
    modal_ = true;
    owner_ = &owner;
    owner.modalForm_ = this;
    const HWND ownerWindow = WindowOf(owner);
    if (ownerWindow) EnableWindow(ownerWindow, FALSE);
    Show();
    const win32::LoopResult result = win32::RunMessages(win32::NextMessage, [this] { return !IsCreated(); });
    if (WindowOf(owner)) {
        EnableWindow(WindowOf(owner), TRUE);
        SetActiveWindow(WindowOf(owner));
    }
    modal_ = false;
    if (owner.modalForm_ == this) owner.modalForm_ = nullptr;
    // A quit is the main loop's to end the program with; after a failure the window cannot be
    // used any more, and the main loop meets the failure itself.
    if (result.end == win32::LoopEnd::Quit) PostQuitMessage(result.exitCode);
    if (result.end == win32::LoopEnd::Failed) Close();
}

void Form::Close() {
    if (!native_->window) return;
    if (modal_ && owner_ && WindowOf(*owner_)) {
        // Give the owner its input back first, so the activation returns to it.
        EnableWindow(WindowOf(*owner_), TRUE);
    }
    native_->tooltip.Reset();
    DestroyWindow(native_->window);
    native_->window = nullptr;
    // The Control objects live on until the next Create or the end of the Form: a handler of one of
    // them may be what closed the window.
}

void Form::SetCaption(std::wstring_view caption) {
    if (native_->window) SetWindowTextW(native_->window, std::wstring(caption).c_str());
}

std::wstring Form::Caption() const {
    if (!native_->window) return {};
    const int length = GetWindowTextLengthW(native_->window);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(native_->window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    return text;
}

void Form::SetDefaultButton(CommandButton* button) {
    if (button == defaultButton_) return;
    CommandButton* before = defaultButton_;
    defaultButton_ = button;
    if (before) before->ShowAsDefault(false);
    if (button) button->ShowAsDefault(true);
}

void Form::PressEnter() {
    Control* focused = ControlOfWindow(*this, GetFocus());
    if (CommandButton* button = focused ? focused->As<CommandButton>() : nullptr; button && button->Enabled()) {
        button->RaiseClick(ClickSource::Keyboard);
        return;
    }
    // The default button answers only while it can be seen and used.
    if (defaultButton_ && defaultButton_->IsShown() && defaultButton_->Enabled()) {
        defaultButton_->RaiseClick(ClickSource::Keyboard);
    }
}

void Form::PressEscape() {
    for (CommandButton* button : ControlsOf<CommandButton>()) {
        if (button->IsCancel() && button->IsShown() && button->Enabled()) {
            button->RaiseClick(ClickSource::Keyboard);
            return;
        }
    }
}

void Form::PressCtrlTab(FocusDirection direction) {
    for (TabControl* tabs : ControlsOf<TabControl>()) {
        if (!tabs->IsShown() || !tabs->Enabled()) continue;
        if (const auto page = NextShownPage(tabs->TabVisibility(), tabs->CurrentTab(), direction)) {
            tabs->SetCurrentTab(*page);
        }
        return;
    }
}

// The controls as the keyboard rules of the core (core/FocusOrder.h) see them: the focus order
// is the order of the rows.
std::vector<FocusCandidate> Form::FocusCandidates() const {
    std::vector<FocusCandidate> candidates;
    for (auto& c : controls_) {
        FocusCandidate candidate;
        candidate.focusOrder = static_cast<int>(candidates.size());
        candidate.takesFocus = c->Traits().takesFocus;
        candidate.available = WindowOf(*c) && c->IsShown() && c->Enabled();
        if (const OptionButton* option = c->As<OptionButton>()) {
            candidate.isOption = true;
            candidate.group = {c->Container() ? IndexOf(*c->Container()) : -1, c->Page()};
            candidate.selected = option->Value();
        }
        candidates.push_back(candidate);
    }
    return candidates;
}

void Form::MoveFocus(FocusDirection direction) {
    const Control* focused = ControlOfWindow(*this, GetFocus());
    const std::optional<std::size_t> from =
        focused ? std::optional<std::size_t>(static_cast<std::size_t>(IndexOf(*focused))) : std::nullopt;
    if (const auto next = NextFocusStop(FocusCandidates(), from, direction)) controls_[*next]->SetFocus();
}

void Form::MoveInOptionGroup(OptionButton& option, FocusDirection direction) {
    const int index = IndexOf(option);
    if (index < 0) return;
    const auto next = NextInOptionGroup(FocusCandidates(), static_cast<std::size_t>(index), direction);
    if (!next) return;
    controls_[*next]->SetFocus();
    controls_[*next]->RaiseClick(ClickSource::Keyboard);
}

int RunEventLoop() {
    const win32::LoopResult result = win32::RunMessages(win32::NextMessage, [] { return false; });
    return result.end == win32::LoopEnd::Quit ? result.exitCode : win32::kEventLoopFailedExitCode;
}

}  // namespace pellarine::ui
