// The Myst IV page's configure button: opens the installer window, except while a journal
// extraction runs (the modal window would open in the middle of it).
#include "windows/formOrvaneConfig.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {

void formOrvaneMain::cmdConfig_Click() {
    if (extracting_) return;
    OpenInstallerWindow(*this);
}

}  // namespace pellarine
