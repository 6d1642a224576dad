#pragma once
// Puts the host services into CurrentServices() for native tools and tests, every field filled as
// start-up fills them: the host file system, Windows-1252 as the code page, an in-memory registry,
// message boxes that only record, a process list that knows no processes but tells whether two
// paths name one file, the host's free disk space, and a launcher and shell that start nothing.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/Elevation.h"
#include "core/Launcher.h"
#include "core/MessageBoxes.h"
#include "core/Shell.h"
#include "core/SystemInfo.h"
#include "core/UserRights.h"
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

// The host's free space, for the disk that holds `root` mapped as the host file system maps paths.
class HostDiskSpace final : public DiskSpace {
public:
    std::optional<std::uint64_t> TotalFreeBytes(const std::wstring& root) override;
};

// A program without a screen starts no game: the start is refused with a reason. The current folder
// is only noted, so a tool or test never moves the process's own; the ends asked for are counted.
class HostLauncher final : public Launcher {
public:
    std::wstring CurrentFolder() override { return folder; }
    Status SetCurrentFolder(const std::wstring& path) override {
        folder = path;
        return Status::Ok();
    }
    Status StartProgram(const std::wstring& executable, WindowShowValue) override {
        return Status::Failed(L"No programs are started here: " + executable);
    }
    void EndProgram() override { ++endsRequested; }
    std::wstring folder;
    int endsRequested = 0;
};

// Addresses are noted, not opened.
class HostShell final : public Shell {
public:
    void OpenAddress(WindowHandle, const std::wstring& address) override { opened.push_back(address); }
    std::vector<std::wstring> opened;
};

// The rights of a program on the host: the player's, and every folder one the player may change,
// unless a test says otherwise for the process or for a path.
class HostRights final : public Rights {
public:
    bool RunsAsAdministrator() override { return administrator; }
    FolderSecurity SecurityOf(const std::wstring& path) override {
        const auto found = security.find(path);
        return found == security.end() ? fallback : found->second;
    }
    bool administrator = false;
    std::map<std::wstring, FolderSecurity> security;
    FolderSecurity fallback{.descriptor = Descriptor::Read, .usersMayWrite = true, .usersMayReplace = true};
};

// A program on the host has no elevated part: each start is noted and answered by `run` (when a
// test gives one) or as not started.
class HostElevation final : public Elevation {
public:
    std::wstring ProgramFile() override { return program; }
    ElevatedRun RunElevated(WindowHandle, const std::vector<std::wstring>& arguments) override {
        runs.push_back(arguments);
        if (run) return run(arguments);
        return {ElevatedRun::Kind::NotStarted, 0, L"No elevated part runs here."};
    }
    std::wstring program = L"c:\\pellarine\\pellarine.exe";
    std::function<ElevatedRun(const std::vector<std::wstring>&)> run;
    std::vector<std::vector<std::wstring>> runs;
};

struct HostServices {
    MemoryRegistry& registry;
    RecordingMessageBoxes& messages;
    HostRights& rights;
    HostElevation& elevation;
};

// Installs the host services (and empties the registry and the recorded boxes, and puts the rights
// and the elevation back as they start); returns the doubles so callers can fill and inspect them.
HostServices InstallHostServices();

}  // namespace pellarine::host
