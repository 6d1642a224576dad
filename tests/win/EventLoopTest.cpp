// The loops that take messages: a WM_QUIT ends them with its exit code, a failure to take a message
// ends them as a failure (never as a quit with a made-up code, never by waiting on), and what they
// take is dispatched.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "platform/ui/EventLoop.h"

namespace pellarine::win32 {
namespace {

// Answers as GetMessageW would, from a script: 1 with a message for `window`, 0 with a WM_QUIT, or
// -1 leaving the message as it finds it.
class ScriptedSource {
public:
    ScriptedSource(std::vector<BOOL> answers, HWND window) : answers_(std::move(answers)), window_(window) {}
    BOOL operator()(MSG& message) {
        ++taken;
        if (taken > answers_.size()) return -1;
        const BOOL answer = answers_[taken - 1];
        if (answer == 1) message = MSG{window_, WM_USER + 7, 0, 0, 0, {}};
        if (answer == 0) message = MSG{nullptr, WM_QUIT, 42, 0, 0, {}};
        return answer;
    }
    std::size_t taken = 0;

private:
    std::vector<BOOL> answers_;
    HWND window_;
};

int received = 0;
LRESULT CALLBACK CountingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 7) ++received;
    return DefWindowProcW(window, message, wParam, lParam);
}

class EventLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        WNDCLASSW type{};
        type.lpfnWndProc = CountingProc;
        type.hInstance = GetModuleHandleW(nullptr);
        type.lpszClassName = L"PellarineEventLoopTest";
        RegisterClassW(&type);
        window_ = CreateWindowExW(0, type.lpszClassName, L"", 0, 0, 0, 10, 10, HWND_MESSAGE, nullptr,
                                  type.hInstance, nullptr);
        ASSERT_NE(window_, nullptr);
        received = 0;
    }
    void TearDown() override { DestroyWindow(window_); }
    HWND window_ = nullptr;
};

TEST_F(EventLoopTest, AQuitEndsTheLoopWithItsCodeAndAFailureIsNoQuit) {
    struct Case {
        const char* name;
        std::vector<BOOL> answers;
        LoopEnd end;
        int exitCode;
        int dispatched;
    };
    const Case cases[] = {
        {"two messages, then a quit", {1, 1, 0}, LoopEnd::Quit, 42, 2},
        {"a message, then GetMessageW fails", {1, -1}, LoopEnd::Failed, 0, 1},
        {"it fails at once", {-1}, LoopEnd::Failed, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        received = 0;
        ScriptedSource source(c.answers, window_);
        const LoopResult result = RunMessages(std::ref(source), [] { return false; });
        EXPECT_EQ(result.end, c.end);
        if (c.end == LoopEnd::Quit) {
            EXPECT_EQ(result.exitCode, c.exitCode);
        }
        EXPECT_EQ(received, c.dispatched);
        EXPECT_EQ(source.taken, c.answers.size()) << "no message is taken after the end";
    }
}

TEST_F(EventLoopTest, TheLoopEndsWhenItsConditionHoldsWithoutTakingAnotherMessage) {
    ScriptedSource source({1, 1, 1, 1}, window_);
    const LoopResult result = RunMessages(std::ref(source), [] { return received == 2; });
    EXPECT_EQ(result.end, LoopEnd::Done);
    EXPECT_EQ(source.taken, 2u);
}

}  // namespace
}  // namespace pellarine::win32
