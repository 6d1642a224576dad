#pragma once
// Puts the host services into CurrentServices() for native tools and tests: the host file system,
// Windows-1252 as the code page, an in-memory registry, message boxes that only record and a
// process list that knows no processes but tells whether two paths name one file.

#include <string>
#include <vector>

#include "core/MessageBoxes.h"
#include "host/MemoryRegistry.h"

namespace pellarine::host {

// Message boxes of a program without a screen: each box is recorded and answered with `answer`.
class RecordingMessageBoxes final : public MessageBoxes {
public:
    struct Shown {
        std::wstring text;
        std::wstring title;
        MessageIcon icon;
        MessageButtons buttons;
    };
    MessageAnswer Show(const std::wstring& text, const std::wstring& title, MessageIcon icon,
                       MessageButtons buttons) override {
        shown.push_back({text, title, icon, buttons});
        return answer;
    }
    std::vector<Shown> shown;
    MessageAnswer answer = MessageAnswer::Ok;
};

// An event pump with no events to process.
class NoEventPump final : public EventPump {
public:
    void ProcessPendingEvents() override {}
};

struct HostServices {
    MemoryRegistry& registry;
    RecordingMessageBoxes& messages;
};

// Installs the host services (and empties the registry and the recorded boxes); returns the
// in-memory registry and the message recorder so callers can fill and inspect them.
HostServices InstallHostServices();

}  // namespace pellarine::host
