#include "host/HostServices.h"

#include "core/Services.h"
#include "host/HostFileSystem.h"
#include "host/HostProcessList.h"

namespace pellarine::host {

HostServices InstallHostServices() {
    static HostFileSystem files;
    static MemoryRegistry registry;
    static RecordingMessageBoxes messages;
    static NoEventPump events;
    static HostProcessList processes;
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
    return {registry, messages};
}

}  // namespace pellarine::host
