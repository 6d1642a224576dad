// The Myst IV page's configure button: opens the installer window, except while a journal
// extraction runs (the modal window would open in the middle of it); after a finished run the
// Myst IV options follow the languages now installed.
#include "windows/formOrvaneConfig.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {

void formOrvaneMain::cmdConfig_Click() {
    if (extracting_) return;
    if (OpenInstallerWindow(*this) == PlanningOutcome::Finished) EnableInstalledLanguages();
}

}  // namespace pellarine
