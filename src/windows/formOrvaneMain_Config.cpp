// The Myst IV page's configure button: opens the installer window.
#include "windows/formOrvaneConfig.h"
#include "windows/formOrvaneMain.h"

namespace pellarine {

void formOrvaneMain::cmdConfig_Click() { OpenInstallerWindow(*this); }

}  // namespace pellarine
