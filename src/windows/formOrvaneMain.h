#pragma once
// The main window: four tab pages (welcome, Uru language, Myst IV language, Myst IV journal) laid
// out as a table of controls, its load step and its own small handlers. The handlers of the start,
// configure and journal buttons belong to their features and live in formOrvaneMain_*.cpp.

#include <array>
#include <string_view>

#include "core/SharedState.h"
#include "core/Startup.h"
#include "platform/ui/Form.h"
#include "platform/ui/Kinds.h"

namespace pellarine {

// The main window's pages in the order of their tabs: the one place that order is written. The
// tab control has a tab for each page (kMainTabCount).
enum MainTab : int { kWelcomeTab, kUruLanguageTab, kMystLanguageTab, kMystJournalTab, kMainTabCount };

// The tab of a page that start-up chooses or hides.
constexpr MainTab TabOf(StartPage page) {
    switch (page) {
        case StartPage::Welcome: return kWelcomeTab;
        case StartPage::UruLanguage: return kUruLanguageTab;
        case StartPage::MystLanguage: return kMystLanguageTab;
        case StartPage::MystJournal: return kMystJournalTab;
    }
    return kWelcomeTab;
}

class formOrvaneMain : public ui::Form {
public:
    // The maker's web page: the link's caption is the host name, its tooltip the full address.
    static constexpr std::wstring_view kWebHost = L"pellarine.dravik.example";
    static constexpr std::wstring_view kWebAddress = L"https://pellarine.dravik.example";

    formOrvaneMain();
    ~formOrvaneMain() override;

    // Creates the window (hidden) and runs its load step; fails when the system refuses a window.
    Status Create();

    // The controls that start-up and the installer window set.
    ui::TabControl& SSTab1() const { return *SSTab1_; }
    ui::OptionButton& optLanguageUru(int k) const { return *optLanguageUru_.at(static_cast<std::size_t>(k)); }
    ui::OptionButton& optLanguage(int k) const { return *optLanguage_.at(static_cast<std::size_t>(k)); }
    ui::Label& lblVersion() const { return *lblVersion_; }
    // Enables each Myst IV language option whose language is installed (State().InstalledLanguages),
    // and disables the others; nothing changes while that is unknown.
    void EnableInstalledLanguages();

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

    // Shows the shield on each start button and on cmdConfig exactly when a press would ask for
    // administrator rights, for the languages chosen now (formOrvaneMain_Launch.cpp). Called when
    // the window is set up, a page is first shown, a language is chosen, and after every change.
    void UpdateShields();

protected:
    void Load() override;

private:
    bool extracting_ = false;

    void FindControls();
    void BindHandlers();
    void HighlightWhileFocused(ui::Control& focusTaker, ui::TextBox& textBox);

    // The controls this window's code uses, looked up by name and kind once when it loads: a
    // misspelt name or another kind than the table's is a program fault at start-up, in every test
    // that opens the window.
    ui::TabControl* SSTab1_ = nullptr;
    // Welcome page.
    ui::Picture* imgLabelShorah_ = nullptr;
    ui::Label* lblWelcome_ = nullptr;
    ui::Picture* imgWelcome_ = nullptr;
    ui::Label* lblWebsite_ = nullptr;
    ui::Label* lblWebsiteLink_ = nullptr;
    ui::Label* lblVersion_ = nullptr;
    // Uru language page.
    ui::Frame* fraLanguageUru_ = nullptr;
    std::array<ui::OptionButton*, kUruLanguageCount> optLanguageUru_{};
    std::array<ui::CommandButton*, 2> cmdRunUru_{};  // the Uru folder's, the alternative folder's
    // Myst IV language page.
    ui::Frame* fraLanguage_ = nullptr;
    std::array<ui::OptionButton*, kLanguageCount> optLanguage_{};
    ui::CommandButton* cmdConfig_ = nullptr;
    ui::CommandButton* cmdRunMyst_ = nullptr;
    // Myst IV journal page.
    ui::Frame* fraJournal_ = nullptr;
    ui::Label* lblSavegamePath_ = nullptr;
    ui::TextBox* txtSavegamePath_ = nullptr;
    ui::CommandButton* cmdBrowseSavegame_ = nullptr;
    ui::Label* lblExtractDir_ = nullptr;
    ui::TextBox* txtExtractDir_ = nullptr;
    ui::CommandButton* cmdBrowseExtractDir_ = nullptr;
    ui::Label* lblImageFileformat_ = nullptr;
    ui::TextBox* txtFilenameFormatImage_ = nullptr;
    ui::Label* lblTextFileFormat_ = nullptr;
    ui::TextBox* txtFilenameFormatText_ = nullptr;
    ui::Label* lblFormatInfo_ = nullptr;
    ui::CommandButton* cmdExtractJournal_ = nullptr;
    ui::PictureBox* picProgressContainer_ = nullptr;
    ui::Label* lblProgress_ = nullptr;
};

}  // namespace pellarine
