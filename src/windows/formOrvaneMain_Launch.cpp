// The start buttons: Myst IV in the chosen language, and Uru from either of its folders; and the
// shields that say a press will ask for administrator rights.
#include <array>

#include "core/Elevation.h"
#include "core/GameLaunch.h"
#include "core/SharedState.h"
#include "platform/Win32ElevationShield.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {
namespace {

// The main window as the game start sees it.
class MainLaunchWindow final : public LaunchWindow {
public:
    explicit MainLaunchWindow(formOrvaneMain& form) : form_(form) {}
    void Hide() override { form_.Hide(); }
    void Show() override { form_.Show(); }
    WindowHandle Handle() const override { return form_.NativeHandle(); }

private:
    formOrvaneMain& form_;
};

template <std::size_t Count>
std::uint8_t ChosenLanguage(const std::array<ui::OptionButton*, Count>& options) {
    std::array<bool, Count> selected{};
    for (std::size_t k = 0; k < Count; ++k) selected[k] = options[k]->Value();
    return FirstSelectedLanguage(selected);
}

}  // namespace

// The first selected language, German when none is; a language that is not installed starts nothing,
// and neither does a click while a journal extraction runs.
void formOrvaneMain::cmdRunMyst_Click() {
    if (extracting_) return;
    const std::uint8_t language = ChosenLanguage(optLanguage_);
    if (!optLanguage_.at(language)->Enabled()) return;
    MainLaunchWindow window(*this);
    RunMystWithLanguage(language, window);
    UpdateShields();  // still here: the start failed, was refused or declined
}

// Raised by the release of any mouse button pressed on the button, and by Enter and Space.
void formOrvaneMain::cmdRunUru_MouseUp(int index, const ui::MouseEvent&) {
    if (extracting_) return;
    MainLaunchWindow window(*this);
    RunUruWithLanguage(ChosenLanguage(optLanguageUru_),
                       index == 1 ? UruFolderChoice::Alternative : UruFolderChoice::Uru, window);
    UpdateShields();
}

void formOrvaneMain::UpdateShields() {
    const SharedState& state = State();
    if (!state.MystFolder.empty()) {
        const std::uint8_t language = ChosenLanguage(optLanguage_);
        win32::ShowElevationShield(cmdRunMyst_->NativeHandle(),
                                   optLanguage_.at(language)->Enabled() && MystStartAsks(language));
        win32::ShowElevationShield(cmdConfig_->NativeHandle(), InstallerAsks());
    }
    if (!state.UruFolder.empty()) {
        const bool asks = UruStartAsks(ChosenLanguage(optLanguageUru_));
        for (ui::Control* button : cmdRunUru_) win32::ShowElevationShield(button->NativeHandle(), asks);
    }
}

}  // namespace pellarine
