#pragma once
// Drives the next standard dialog (class #32770) the calling thread opens: once the dialog has set
// itself up and its message loop runs, `act` is called with its handle, so a test can read the
// dialog, fill it in and press a button, as a person would.

#include <windows.h>

#include <functional>
#include <string>

namespace pellarine::testing {

class DialogDriver {
public:
    explicit DialogDriver(std::function<void(HWND)> act) : act_(std::move(act)) {
        current_ = this;
        hook_ = SetWindowsHookExW(WH_CBT, &DialogDriver::Hook, nullptr, GetCurrentThreadId());
    }
    ~DialogDriver() {
        UnhookWindowsHookEx(hook_);
        if (timer_ != 0) KillTimer(nullptr, timer_);
        current_ = nullptr;
    }
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    bool seen = false;
    HWND owner = nullptr;

    // The text of the dialog's child windows, one after the other (for finding a prompt).
    static std::wstring AllChildTexts(HWND dialog) {
        std::wstring texts;
        EnumChildWindows(dialog, &DialogDriver::AppendText, reinterpret_cast<LPARAM>(&texts));
        return texts;
    }

private:
    // A Win32 callback: CALLBACK (stdcall on i686), which a lambda cannot be.
    static BOOL CALLBACK AppendText(HWND child, LPARAM texts) {
        wchar_t buffer[1024] = {};
        GetWindowTextW(child, buffer, 1024);
        *reinterpret_cast<std::wstring*>(texts) += std::wstring(buffer) + L"\n";
        return TRUE;
    }

    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        if (code == HCBT_ACTIVATE && current_ != nullptr && !current_->seen) {
            const HWND window = reinterpret_cast<HWND>(wParam);
            wchar_t className[32] = {};
            GetClassNameW(window, className, 32);
            if (std::wstring(className) == L"#32770") {
                current_->seen = true;
                current_->dialog_ = window;
                current_->owner = GetWindow(window, GW_OWNER);
                // Act from the dialog's own message loop, after it has filled its controls.
                current_->timer_ = SetTimer(nullptr, 0, 200, &DialogDriver::Tick);
            }
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        if (current_ == nullptr || current_->timer_ == 0) return;
        KillTimer(nullptr, current_->timer_);
        current_->timer_ = 0;
        current_->act_(current_->dialog_);
    }

    static inline DialogDriver* current_ = nullptr;
    std::function<void(HWND)> act_;
    HHOOK hook_ = nullptr;
    HWND dialog_ = nullptr;
    UINT_PTR timer_ = 0;
};

}  // namespace pellarine::testing
