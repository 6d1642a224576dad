#pragma once
// The main window: four tab pages (welcome, Uru language, Myst IV language, Myst IV journal) laid
// out as a table of controls, its load step and its own small handlers. The handlers of the start,
// configure and journal buttons belong to their features and live in formOrvaneMain_*.cpp.

#include <string_view>

#include "platform/Form.h"

namespace pellarine {

class formOrvaneMain : public ui::Form {
public:
    // The maker's web page: the link's caption is the host name, its tooltip the full address.
    static constexpr std::wstring_view kWebHost = L"pellarine.dravik.example";
    static constexpr std::wstring_view kWebAddress = L"https://pellarine.dravik.example";

    formOrvaneMain();
    ~formOrvaneMain() override;

    // Creates the window (hidden) and runs its load step.
    void Create();

    ui::Control& SSTab1() const { return Get(L"SSTab1"); }

    // Handlers of this window.
    void Form_Unload();
    void SSTab1_Click(int previousTab);
    void SSTab1_MouseMove(const ui::MouseEvent& event);
    void lblWebsiteLink_Click();
    void lblWebsiteLink_MouseMove(const ui::MouseEvent& event);
    void imgLabelShorah_MouseDown(const ui::MouseEvent& event);
    void imgLabelShorah_MouseUp(const ui::MouseEvent& event);

    // Journal page (formOrvaneMain_Journal.cpp).
    void cmdBrowseSavegame_Click();
    void cmdBrowseExtractDir_Click();
    void cmdExtractJournal_Click();
    // Back to idle after an extraction run: the extract button enabled, the progress area hidden.
    void ResetExtractControls();
    // True while an extraction runs; it processes pending events, and the handlers that would end
    // the program or open the modal installer window in the middle of a page file do nothing then.
    bool Extracting() const { return extracting_; }

    // Starting the games (formOrvaneMain_Launch.cpp).
    void cmdRunMyst_Click();
    // Starts Uru from the Uru folder (index 0) or the alternative folder (index 1). Raised by the
    // release of any mouse button pressed on the button, and by Enter (default button) or Space
    // (focused button), which act as a release over it.
    void cmdRunUru_MouseUp(int index, const ui::MouseEvent& event);

    // Installer window (formOrvaneMain_Config.cpp).
    void cmdConfig_Click();

protected:
    void Load() override;

private:
    bool extracting_ = false;

    void BindHandlers();
    void HighlightWhileFocused(std::wstring_view focusTaker, std::wstring_view textBox);
};

// The one main window of the program; nullptr before it is created.
formOrvaneMain* MainWindow();

}  // namespace pellarine
