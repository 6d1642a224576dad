// The Myst IV page's configure button: opens the installer window.
#include "windows/formOrvaneMain.h"

namespace pellarine {

void formOrvaneMain::cmdConfig_Click() {}

}  // namespace pellarine
