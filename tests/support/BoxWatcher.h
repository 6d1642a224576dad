#pragma once
// Watches the calling thread for the next message box (dialog class #32770): once the box has
// set itself up, notes its text, title and owner and presses one of its buttons, so a test can go
// through a real modal box.

#include <windows.h>

#include <string>

namespace pellarine::testing {

class BoxWatcher {
public:
    explicit BoxWatcher(int button) : button_(button) {
        current_ = this;
        hook_ = SetWindowsHookExW(WH_CALLWNDPROCRET, &BoxWatcher::Hook, nullptr, GetCurrentThreadId());
    }
    ~BoxWatcher() {
        UnhookWindowsHookEx(hook_);
        current_ = nullptr;
    }
    BoxWatcher(const BoxWatcher&) = delete;
    BoxWatcher& operator=(const BoxWatcher&) = delete;

    std::wstring text, title;
    HWND owner = nullptr;
    bool seen = false;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
        const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
        if (code == HC_ACTION && call->message == WM_INITDIALOG && current_ != nullptr && !current_->seen) {
            wchar_t className[32] = {};
            GetClassNameW(call->hwnd, className, 32);
            if (std::wstring(className) == L"#32770") current_->Answer(call->hwnd);
        }
        return CallNextHookEx(nullptr, code, wParam, lParam);
    }
    void Answer(HWND box) {
        wchar_t buffer[1024] = {};
        GetDlgItemTextW(box, 0xFFFF, buffer, 1024);
        text = buffer;
        GetWindowTextW(box, buffer, 1024);
        title = buffer;
        owner = GetWindow(box, GW_OWNER);
        seen = true;
        PostMessageW(box, WM_COMMAND, MAKEWPARAM(button_, BN_CLICKED), 0);
    }
    static inline BoxWatcher* current_ = nullptr;
    int button_;
    HHOOK hook_ = nullptr;
};

}  // namespace pellarine::testing
