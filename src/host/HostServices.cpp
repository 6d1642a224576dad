#include "host/HostServices.h"

#include <filesystem>
#include <system_error>

#include "core/Services.h"
#include "host/HostFileSystem.h"
#include "host/HostProcessList.h"

namespace pellarine::host {

std::optional<std::uint64_t> HostDiskSpace::TotalFreeBytes(const std::wstring& root) {
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(ToHostPath(root), error);
    if (error) return std::nullopt;
    return space.free;
}

HostServices InstallHostServices() {
    static HostFileSystem files;
    static MemoryRegistry registry;
    static RecordingMessageBoxes messages;
    static NoEventPump events;
    static HostProcessList processes;
    static HostDiskSpace diskSpace;
    static HostLauncher launcher;
    static HostShell shell;
    static HostRights rights;
    static HostElevation elevation;
    registry.Clear();
    messages.shown.clear();
    messages.answer = MessageAnswer::Ok;
    Services& services = CurrentServices();
    services.files = &files;
    services.registry = &registry;
    services.messages = &messages;
    services.events = &events;
    services.codePage = &Windows1252();
    services.processList = &processes;
    services.diskSpace = &diskSpace;
    launcher = HostLauncher{};
    services.launcher = &launcher;
    shell.opened.clear();
    services.shell = &shell;
    rights = HostRights{};
    services.rights = &rights;
    elevation = HostElevation{};
    services.elevation = &elevation;
    return {registry, messages, rights, elevation};
}

}  // namespace pellarine::host
