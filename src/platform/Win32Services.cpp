#include "platform/Win32Services.h"

#include "core/Services.h"
#include "platform/ui/EventLoop.h"
#include "platform/Win32CodePage.h"
#include "platform/Win32Elevation.h"
#include "platform/Win32FileSystem.h"
#include "platform/Win32Launcher.h"
#include "platform/Win32MessageBoxes.h"
#include "platform/Win32Registry.h"
#include "platform/Win32SystemInfo.h"
#include "platform/Win32Shell.h"
#include "platform/Win32UserRights.h"

namespace pellarine::win32 {

void InstallWin32Services() {
    static Win32FileSystem files;
    static Win32Registry registry;
    static Win32MessageBoxes messages;
    static Win32EventPump events;
    static Win32ProcessList processList;
    static Win32DiskSpace diskSpace;
    static Win32Launcher launcher;
    static Win32Shell shell;
    static Win32Rights rights;
    static Win32Elevation elevation;
    Services& services = CurrentServices();
    services.files = &files;
    services.registry = &registry;
    services.messages = &messages;
    services.events = &events;
    services.codePage = &AnsiCodePage();
    services.processList = &processList;
    services.diskSpace = &diskSpace;
    services.launcher = &launcher;
    services.shell = &shell;
    services.rights = &rights;
    services.elevation = &elevation;
}

}  // namespace pellarine::win32
