// The Myst IV page's configure button: opens the installer window, except while a journal
// extraction runs (the modal window would open in the middle of it). Where only administrators may
// change the game's data folder, the window is the elevated part's, and this one waits for it.
// Afterwards the Myst IV options follow the languages now installed.
#include "core/Elevation.h"
#include "core/Startup.h"
#include "windows/formOrvaneConfig.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {

void formOrvaneMain::cmdConfig_Click() {
    if (extracting_) return;
    const RouteChoice route = MystDataRoute();
    switch (route.route) {
        case ChangeRoute::Refused: ShowRefusal(route); break;
        case ChangeRoute::Elevated:
            AskElevatedPart({ElevatedTask::Installer, 0}, NativeHandle());
            DetectInstalledLanguages();
            EnableInstalledLanguages();
            break;
        case ChangeRoute::InProcess:
        case ChangeRoute::NotNeeded:
            if (OpenInstallerWindow(*this) == PlanningOutcome::Finished) EnableInstalledLanguages();
            break;
    }
    UpdateShields();
}

}  // namespace pellarine
