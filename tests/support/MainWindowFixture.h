#pragma once
// A fixture for tests of the real main window under Wine: the real Win32 services (a test puts its
// doubles in after SetUp), fresh shared state and a scratch program folder; the window is closed
// and the services put back afterwards.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/Services.h"
#include "core/SharedState.h"
#include "host/HostFileSystem.h"
#include "platform/Win32Services.h"
#include "support/GameKeys.h"
#include "support/ScopedGlobals.h"
#include "support/SourceFiles.h"
#include "support/TestFolder.h"
#include "support/WindowDriver.h"
#include "windows/Application.h"
#include "windows/formOrvaneMain.h"

namespace pellarine::testing {

class MainWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        win32::InstallWin32Services();
    }
    void TearDown() override {
        window_.reset();
        PumpMessages();
        if (gamesInstalled_) DeleteGameKeys();
    }

    // Opens the main window as the program does once start-up has run, and handles what it sent.
    formOrvaneMain& OpenWindow(const std::wstring& arguments) {
        window_ = std::make_unique<formOrvaneMain>();
        EXPECT_TRUE(OpenMainWindow(*window_, arguments).ok());
        PumpMessages();
        return *window_;
    }

    // Puts the shipped Language.ini of `language` ("en", "de", "fr") into the program folder.
    void UseShippedLanguage(const char* language) {
        std::ifstream in(host::ToHostPath(SourcePath(std::string("resources/lang/") + language + "/Language.ini")),
                         std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << language;
        program_.MakeFile(L"Language.ini", bytes);
    }

    // Both games found (in the program folder), so that every tab of the main window is shown;
    // the games' keys are removed again by TearDown.
    void InstallBothGames() {
        DeleteGameKeys();
        gamesInstalled_ = true;
        program_.MakeFile(L"uru\\uruexplorer.exe");
        WriteValue(kUruKey, L"InstallLocation", program_ / L"uru");
        program_.MakeFile(L"myst4\\bin\\myst4.exe");
        program_.MakeFile(L"myst4\\data\\german\\sound.m4b");
        program_.MakeFile(L"myst4\\data\\german\\data.m4b");
        WriteValue(kMystKey, L"Product_Path", program_ / L"myst4");
    }

    ScopedGlobals globals_;  // first: put back once the window and the rest have gone
    TestFolder program_;
    std::unique_ptr<formOrvaneMain> window_;

private:
    bool gamesInstalled_ = false;
};

}  // namespace pellarine::testing
