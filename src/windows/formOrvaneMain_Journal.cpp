// The journal page's buttons: browsing for the savegame and the target folder, and the extraction.
#include "windows/formOrvaneMain.h"

namespace pellarine {

void formOrvaneMain::cmdBrowseSavegame_Click() {}

void formOrvaneMain::cmdBrowseExtractDir_Click() {}

void formOrvaneMain::cmdExtractJournal_Click() {}

}  // namespace pellarine
