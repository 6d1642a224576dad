#pragma once
// A fixture for tests of the real main window under Wine: the real Win32 services (a test puts its
// doubles in after SetUp), fresh shared state and a scratch program folder; the window is closed
// and the services put back afterwards.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Services.h"
#include "core/SharedState.h"
#include "platform/Win32Services.h"
#include "support/TestFolder.h"
#include "support/WindowDriver.h"
#include "windows/Application.h"
#include "windows/formOrvaneMain.h"

namespace pellarine::testing {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        win32::InstallWin32Services();
        saved_ = CurrentServices();
        State() = SharedState{};
    }
    void TearDown() override {
        window_.reset();
        PumpMessages();
        CurrentServices() = saved_;
    }

    // Opens the main window as the program does once start-up has run, and handles what it sent.
    formOrvaneMain& OpenWindow(const std::wstring& arguments) {
        window_ = std::make_unique<formOrvaneMain>();
        OpenMainWindow(*window_, arguments);
        PumpMessages();
        return *window_;
    }

    TestFolder program_;
    std::unique_ptr<formOrvaneMain> window_;

private:
    Services saved_;
};

}  // namespace pellarine::testing
