#include "platform/ui/Form.h"

#include <windows.h>
#include <commctrl.h>

#include <algorithm>

#include "core/TabStripGeometry.h"
#include "core/ZOrder.h"
#include "platform/ui/EventLoop.h"
#include "platform/ui/NativeParts.h"
#include "platform/ProgramFault.h"
#include "platform/ui/TabStrip.h"
#include "platform/Win32Error.h"
#include "platform/ui/WindowProcedures.h"
#include "platform/Win32WindowHandle.h"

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
    {
        win32::ScopedGetDC screen(nullptr);
        dpiX_ = GetDeviceCaps(screen, LOGPIXELSX);
        dpiY_ = GetDeviceCaps(screen, LOGPIXELSY);
    }

    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    DWORD exStyle = 0;
    if (spec.showInTaskbar && !owner) exStyle |= WS_EX_APPWINDOW;
    RECT frame{0, 0, TwipsToPixelsX(spec.clientWidth), TwipsToPixelsY(spec.clientHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    const int left = work.left + std::max(0L, (work.right - work.left - width) / 2);
    const int top = work.top + std::max(0L, (work.bottom - work.top - height) / 2);

    const std::wstring caption(spec.caption);
    native_->window = CreateWindowExW(exStyle, kFormClass, caption.c_str(), style, left, top, width, height,
                                      owner ? WindowOf(*owner) : nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!native_->window) {
        return win32::FailureStatus();
    }
    WindowIcons icons = LoadWindowIcons(spec.iconResourceId);
    native_->icon = std::move(icons.large);
    native_->smallIcon = std::move(icons.little);
    if (native_->icon) SendMessageW(native_->window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(native_->icon.Get()));
    if (native_->smallIcon) {
        SendMessageW(native_->window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(native_->smallIcon.Get()));
    }
    if (Status created = CreateControls(table); !created) {
        Close();
        ReleaseControls();
        return created;
    }
    Load();
    return Status::Ok();
}

// The table in focus order (controls that never take part last, in table order): a Control object
// for every row, and the windows of those on the current pages, then stacked and shown as their
// containers and pages say.
Status Form::CreateControls(std::span<const ControlSpec> table) {
    std::vector<const ControlSpec*> ordered;
    for (const ControlSpec& row : table) ordered.push_back(&row);
    std::stable_sort(ordered.begin(), ordered.end(), [](const ControlSpec* a, const ControlSpec* b) {
        return static_cast<unsigned>(a->focusOrder) < static_cast<unsigned>(b->focusOrder);  // -1 sorts last
    });
    for (const ControlSpec* row : ordered) controls_.push_back(std::make_unique<Control>(*this, *row));
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        if (!ordered[i]->container.empty()) controls_[i]->container_ = FindControl(ordered[i]->container);
    }
    ComputeStackingOrder();
    for (const ControlSpec* row : ordered) {
        if (row->isDefault) SetDefaultButton(FindControl(row->name, row->index));
    }
    if (Status created = CreateControlsOfCurrentPages(); !created) return created;
    UpdateVisibility();
    return Status::Ok();
}

namespace {

// On every tab page it lies on, from its own container up to the window, that page is current.
bool OnCurrentPages(const Control& control) {
    for (const Control* c = &control; c->Container(); c = c->Container()) {
        const Control& container = *c->Container();
        if (container.Kind() == ControlKind::TabControl && c->Page() != container.CurrentTab()) return false;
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
    native.picture = {};
    native.surface.Reset();
    native.brush.Reset();
    native.toolRegistered = false;
}

namespace {

// The native button's own mark of the default button (its heavier frame).
void ShowAsDefault(HWND button, bool isDefault) {
    SendMessageW(button, BM_SETSTYLE, (isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | BS_MULTILINE, TRUE);
}

struct NativeClass {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};

NativeClass ClassFor(ControlKind kind) {
    switch (kind) {
        // Several rows, as far as the native control knows: a single row would get scroll arrows
        // (an up-down child) once the captions are longer than the control is wide. The strip that
        // is shown is ours (TabStrip.h).
        case ControlKind::TabControl: return {WC_TABCONTROLW, WS_TABSTOP | TCS_MULTILINE, 0};
        case ControlKind::CommandButton: return {L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON | BS_MULTILINE, 0};
        case ControlKind::OptionButton: return {L"BUTTON", WS_TABSTOP | BS_RADIOBUTTON, 0};
        case ControlKind::CheckBox: return {L"BUTTON", WS_TABSTOP | BS_AUTOCHECKBOX, 0};
        case ControlKind::TextBox: return {L"EDIT", WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        // Painted, with the style bits that the standard accessibility proxies read: a label is
        // static text shown as it stands ('&' is no mnemonic), a frame a group box.
        case ControlKind::Label: return {kPaintedClass, SS_NOPREFIX, 0};
        case ControlKind::Frame: return {kPaintedClass, BS_GROUPBOX, 0};
        default: return {kPaintedClass, 0, 0};
    }
}

}  // namespace

Status Form::CreateControl(Control& c) {
    // Absolute place in twips: each container adds its own place.
    int left = c.Place().left;
    int top = c.Place().top;
    for (const Control* up = c.Container(); up; up = up->Container()) {
        left += up->Place().left;
        top += up->Place().top;
    }
    const int x = TwipsToPixelsX(left);
    const int y = TwipsToPixelsY(top);
    PictureArea area{.width = TwipsToPixelsX(left + (c.SizesToText() ? 15 : c.Place().width)) - x,
                     .height = TwipsToPixelsY(top + c.Place().height) - y,
                     .border = c.BorderStyle() == Border::Single ? 2 : 0,
                     .dpiX = dpiX_,
                     .dpiY = dpiY_};
    NativeControl& native = c.Native();
    // The picture itself is loaded when it is first painted (ControlPainting.cpp).
    if (c.Kind() == ControlKind::Picture) MeasurePicture(c.Picture(), area);

    const NativeClass type = ClassFor(c.Kind());
    const bool painted = IsPainted(c.Kind());
    const std::wstring text = c.Text();
    // Made visible at once while the form is hidden: nothing is drawn yet, and the form need not
    // show it afterwards. Later (a page made current) it waits for UpdateVisibility, so that the
    // page before is hidden first.
    const DWORD visible = c.IsShown() && !IsWindowVisible(native_->window) ? WS_VISIBLE : 0;
    // Painted controls carry their caption as window text too, for screen readers and automation.
    native.window = CreateWindowExW(type.exStyle, type.name, text.c_str(),
                                    WS_CHILD | WS_CLIPSIBLINGS | visible | type.style, x, y, std::max(area.width, 0),
                                    std::max(area.height, 0), native_->window, nullptr, GetModuleHandleW(nullptr),
                                    painted ? &c : nullptr);
    if (!native.window) {
        return win32::FailureStatus();
    }
    if (!painted) {
        SubclassControl(c);
        SendMessageW(native.window, WM_SETFONT, reinterpret_cast<WPARAM>(FontFor(c, c.Underlined())), FALSE);
    }
    if (c.Kind() == ControlKind::TabControl) PrepareTabStrip(c);
    if (c.Kind() == ControlKind::PictureBox) {
        native.surfaceWidth = std::max(area.width, 1);
        native.surfaceHeight = std::max(area.height, 1);
        native.surface.Reset(
            CreateCompatibleBitmap(win32::ScopedGetDC(nullptr), native.surfaceWidth, native.surfaceHeight));
        c.Clear();
    }
    if (defaultButton_ == &c) ShowAsDefault(native.window, true);
    if (c.value_) c.SetValue(true);  // the value kept so far: Value() would ask the new window
    if (!c.Enabled()) EnableWindow(native.window, FALSE);
    if (c.SizesToText() && !text.empty()) c.SetText(text);
    return Status::Ok();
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
    if (!c) {
        std::wstring text = L"The window has no control " + std::wstring(name);
        if (index >= 0) text += L"(" + std::to_wstring(index) + L")";
        ReportProgramFault(text);
    }
    return *c;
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
    for (auto& c : controls_) {
        if (c->Kind() == ControlKind::TabControl && c->IsShown()) {
            c->SetFocus();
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

void Form::SetDefaultButton(Control* button) {
    if (button == defaultButton_) return;
    if (defaultButton_ && WindowOf(*defaultButton_)) {
        ShowAsDefault(WindowOf(*defaultButton_), false);
    }
    defaultButton_ = button;
    if (button && WindowOf(*button)) ShowAsDefault(WindowOf(*button), true);
}

void Form::PressEnter() {
    Control* focused = ControlOfWindow(*this, GetFocus());
    if (focused && focused->Kind() == ControlKind::CommandButton && focused->Enabled()) {
        focused->RaiseClick(ClickSource::Keyboard);
        return;
    }
    // The default button answers only while it can be seen and used.
    if (defaultButton_ && defaultButton_->IsShown() && defaultButton_->Enabled()) {
        defaultButton_->RaiseClick(ClickSource::Keyboard);
    }
}

void Form::PressEscape() {
    for (auto& c : controls_) {
        if (c->IsCancel() && c->IsShown() && c->Enabled()) {
            c->RaiseClick(ClickSource::Keyboard);
            return;
        }
    }
}

void Form::PressCtrlTab(FocusDirection direction) {
    for (auto& c : controls_) {
        if (c->Kind() != ControlKind::TabControl || !c->IsShown() || !c->Enabled()) continue;
        if (const auto page = NextShownPage(c->TabVisibility(), c->CurrentTab(), direction)) c->SetCurrentTab(*page);
        return;
    }
}

// The controls as the keyboard rules of the core (core/FocusOrder.h) see them.
std::vector<FocusCandidate> Form::FocusCandidates() const {
    std::vector<FocusCandidate> candidates;
    for (auto& c : controls_) {
        FocusCandidate candidate;
        candidate.focusOrder = c->FocusOrder();
        candidate.takesFocus = TakesFocus(c->Kind());
        candidate.available = WindowOf(*c) && c->IsShown() && c->Enabled();
        candidate.isOption = c->Kind() == ControlKind::OptionButton;
        candidate.group = {c->Container() ? IndexOf(*c->Container()) : -1, c->Page()};
        candidate.selected = candidate.isOption && c->Value();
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

void Form::MoveInOptionGroup(Control& option, FocusDirection direction) {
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
