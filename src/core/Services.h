#pragma once
// The platform services the program logic runs on. Start-up installs the real Win32 services; tests
// install the real ones too, or a recording double where the real one would wait for a person.

#include "core/CodePage.h"
#include "core/Elevation.h"
#include "core/FileSystem.h"
#include "core/Launcher.h"
#include "core/MessageBoxes.h"
#include "core/Registry.h"
#include "core/SystemInfo.h"
#include "core/Shell.h"
#include "core/UserRights.h"

namespace pellarine {

struct Services {
    FileSystem* files = nullptr;
    Registry* registry = nullptr;
    MessageBoxes* messages = nullptr;
    EventPump* events = nullptr;
    const CodePage* codePage = nullptr;
    ProcessList* processList = nullptr;
    DiskSpace* diskSpace = nullptr;
    Launcher* launcher = nullptr;
    Shell* shell = nullptr;
    Rights* rights = nullptr;
    Elevation* elevation = nullptr;
};

// The services in use. Whoever installs services (start-up, InstallHostServices, a test fixture)
// fills every field before any feature runs, so the code that uses them never checks for a missing
// one.
Services& CurrentServices();

}  // namespace pellarine
