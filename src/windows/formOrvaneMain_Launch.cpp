// The start buttons: Myst IV in the chosen language, and Uru from either of its folders.
#include "windows/formOrvaneMain.h"

namespace pellarine {

void formOrvaneMain::cmdRunMyst_Click() {}

void formOrvaneMain::cmdRunUru_MouseUp(int, const ui::MouseEvent&) {}

}  // namespace pellarine
