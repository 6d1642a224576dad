/*
 * Shows real message boxes and runs a real message queue on the test's own thread. A watcher set
 * up before each box answers it and notes what it showed, because Show does not return until a
 * button is chosen. The pump test posts messages to a window that counts them, then checks that a
 * quit request survives the pump.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/ui/EventLoop.h"
#include "platform/Win32MessageBoxes.h"
#include "support/BoxWatcher.h"

namespace pellarine::win32 {
namespace {

using testing::BoxWatcher;

TEST(Win32MessageBoxes, ShowsTextAndTitleOwnedByTheActiveWindowAndReportsTheButton) {
    HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    // The box is given no owner by the test; it has to find the active window itself, which the
    // owner check below confirms.
    SetActiveWindow(owner);
    Win32MessageBoxes boxes;
    {
        BoxWatcher watcher(IDOK);
        EXPECT_EQ(boxes.Show(L"R\u00E9v\u00E9lation \u041C", L"Titel \u00FC", MessageIcon::Information,
                             MessageButtons::Ok),
                  MessageAnswer::Ok);
        EXPECT_TRUE(watcher.seen);
        EXPECT_EQ(watcher.text, L"R\u00E9v\u00E9lation \u041C");
        EXPECT_EQ(watcher.title, L"Titel \u00FC");
        EXPECT_EQ(watcher.owner, owner);
    }
    {
        BoxWatcher watcher(IDCANCEL);
        EXPECT_EQ(boxes.Show(L"Sure?", L"Question", MessageIcon::Warning, MessageButtons::OkCancel),
                  MessageAnswer::Cancel);
        EXPECT_TRUE(watcher.seen);
    }
    DestroyWindow(owner);
}

// Counts the messages it receives.
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        // The window's user data must point to a living int before the first WM_APP; messages sent
        // during creation take the other path and never read it.
        ++*reinterpret_cast<int*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(Win32EventPump, DispatchesWaitingMessagesAndKeepsAQuitForTheMainLoop) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CountingProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"PellarinePumpTest";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"PellarinePumpTest", L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                  windowClass.hInstance, nullptr);
    ASSERT_NE(window, nullptr);
    int received = 0;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&received));

    Win32EventPump pump;
    // Posted messages wait in the queue, so the count stays 0 until the pump runs.
    for (int i = 0; i < 3; ++i) PostMessageW(window, WM_APP, 0, 0);
    pump.ProcessPendingEvents();
    EXPECT_EQ(received, 3);

    PostQuitMessage(7);
    pump.ProcessPendingEvents();
    MSG message{};
    // Had the pump swallowed the quit, nothing would be waiting here and a main loop would never
    // end. The exit code 7 has to come through in wParam as well.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 7u);
    DestroyWindow(window);
}

}  // namespace
}  // namespace pellarine::win32
