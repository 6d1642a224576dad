#pragma once
// A file system and a registry for fault tables. They wrap the real services (the host file system
// natively, the Win32 one under Wine) and count every operation that changes something: create,
// write, close (it flushes), rename, replace, delete, create folder, remove folder, registry write.
// They count the reads too: listing, open, size, read, registry read.
//
// Armed with a fault they play one of three parts:
//   FailOne        the k-th changing operation fails with a real error text, later ones succeed;
//   FailFromThere  the k-th changing operation and every later one fail (a disk gone read-only),
//                  so whatever the program does to take the run back fails as well;
//   Crash          the k-th changing operation is done, and the process dies right after it:
//                  every later operation throws ProcessKilled, which unwinds the run.
//   ReadFails      the k-th read fails instead (a listing, an open, a size or a read), later ones
//                  succeed: "could not look" must never pass for "not there".
// Outside Start() and Stop() nothing is counted or failed, so a test can lay out and look at the
// folders through the same objects.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "core/FileSystem.h"
#include "core/Registry.h"

namespace pellarine::testing {

// Thrown by every operation after the one a crash follows.
struct ProcessKilled {};

enum class FaultMode { None, FailOne, FailFromThere, Crash, ReadFails };

inline const char* FaultModeName(FaultMode mode) {
    switch (mode) {
        case FaultMode::None: return "no fault";
        case FaultMode::FailOne: return "k-th fails";
        case FaultMode::FailFromThere: return "k-th and later fail";
        case FaultMode::Crash: return "killed after k-th";
        case FaultMode::ReadFails: return "k-th read fails";
    }
    return "?";
}

class FaultPlan {
public:
    void Start(FaultMode mode, int k) {
        mode_ = mode;
        k_ = k;
        changes_ = reads_ = 0;
        killed_ = false;
        operations_.clear();
        active_ = true;
    }
    void Stop() { active_ = false; }

    // Called before each changing operation; the failure it is to return, if it fails.
    std::optional<Status> Change(std::wstring what) {
        if (!active_) return std::nullopt;
        if (killed_) throw ProcessKilled{};
        ++changes_;
        operations_.push_back(std::move(what));
        switch (mode_) {
            case FaultMode::None:
            case FaultMode::ReadFails: break;
            case FaultMode::FailOne:
                if (changes_ == k_) return Refusal();
                break;
            case FaultMode::FailFromThere:
                if (changes_ >= k_) return Refusal();
                break;
            case FaultMode::Crash:
                if (changes_ == k_) killed_ = true;
                break;
        }
        return std::nullopt;
    }
    // Called before each read; true when it is to fail.
    bool Read() {
        if (!active_) return false;
        if (killed_) throw ProcessKilled{};
        ++reads_;
        return mode_ == FaultMode::ReadFails && reads_ == k_;
    }
    // The number that RunTable's k runs over in this mode.
    int Count(FaultMode mode) const { return mode == FaultMode::ReadFails ? reads_ : changes_; }

    int changes() const { return changes_; }
    int reads() const { return reads_; }
    bool killed() const { return killed_; }
    // What each changing operation of the last run was, in order ("rename a -> b").
    const std::vector<std::wstring>& operations() const { return operations_; }
    std::wstring Operation(int k) const {
        return k >= 1 && k <= static_cast<int>(operations_.size()) ? operations_[k - 1] : L"?";
    }

    // The system's words for a refused operation, as a real failure gives them.
    static Status Refusal() {
        return Status::Failed(Widen(std::make_error_code(std::errc::permission_denied).message()));
    }

private:
    static std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

    FaultMode mode_ = FaultMode::None;
    int k_ = 0;
    int changes_ = 0;
    int reads_ = 0;
    bool killed_ = false;
    bool active_ = false;
    std::vector<std::wstring> operations_;
};

class FaultyFileSystem final : public FileSystem {
public:
    FaultyFileSystem(FileSystem& inner, FaultPlan& plan) : inner_(inner), plan_(plan) {}

    bool PathExists(const std::wstring& path, ListingScope scope) override {
        if (plan_.Read()) return false;
        return inner_.PathExists(path, scope);
    }
    Presence LookUp(const std::wstring& path, ListingScope scope) override {
        if (plan_.Read()) return Presence::Unknown;
        return inner_.LookUp(path, scope);
    }
    Presence HoldsAnyEntry(const std::wstring& folder) override {
        if (plan_.Read()) return Presence::Unknown;
        return inner_.HoldsAnyEntry(folder);
    }
    Status DeletePath(const std::wstring& path, ListingScope scope) override {
        if (plan_.Read()) return FaultPlan::Refusal();
        // Only a deletion that finds something changes anything.
        const Presence presence = inner_.LookUp(path, scope);
        if (presence == Presence::Unknown) return FaultPlan::Refusal();
        if (presence == Presence::Absent) return Status::Ok();
        const wchar_t* what = scope == ListingScope::FilesOnly ? L"delete " : L"remove folder ";
        if (auto failure = plan_.Change(what + path)) return *failure;
        return inner_.DeletePath(path, scope);
    }
    Status RenamePath(const std::wstring& from, const std::wstring& to) override {
        if (auto failure = plan_.Change(L"rename " + from + L" -> " + to)) return *failure;
        return inner_.RenamePath(from, to);
    }
    Status RenameReplacing(const std::wstring& from, const std::wstring& to) override {
        if (auto failure = plan_.Change(L"replace " + to + L" <- " + from)) return *failure;
        return inner_.RenameReplacing(from, to);
    }
    LinkState LookAtLink(const std::wstring& path) override {
        if (plan_.Read()) return LinkState::Unknown;
        return inner_.LookAtLink(path);
    }
    Status CreateFolder(const std::wstring& path) override {
        if (auto failure = plan_.Change(L"create folder " + path)) return *failure;
        return inner_.CreateFolder(path);
    }
    Result<std::unique_ptr<ReadableFile>> OpenForReading(const std::wstring& path) override {
        if (plan_.Read()) return FaultPlan::Refusal();
        Result<std::unique_ptr<ReadableFile>> file = inner_.OpenForReading(path);
        if (!file) return file;
        return std::unique_ptr<ReadableFile>(std::make_unique<Readable>(file.Take(), plan_));
    }
    Result<std::unique_ptr<ReadableFile>> OpenWithoutFollowingLinks(const std::wstring& path) override {
        if (plan_.Read()) return FaultPlan::Refusal();
        Result<std::unique_ptr<ReadableFile>> file = inner_.OpenWithoutFollowingLinks(path);
        if (!file) return file;
        return std::unique_ptr<ReadableFile>(std::make_unique<Readable>(file.Take(), plan_));
    }
    Result<std::unique_ptr<FolderHold>> HoldFolder(const std::wstring& folder) override {
        if (plan_.Read()) return FaultPlan::Refusal();
        return inner_.HoldFolder(folder);
    }
    Result<std::unique_ptr<WritableFile>> CreateForWriting(const std::wstring& path) override {
        if (auto failure = plan_.Change(L"create " + path)) return *failure;
        Result<std::unique_ptr<WritableFile>> file = inner_.CreateForWriting(path);
        if (!file) return file;
        return std::unique_ptr<WritableFile>(std::make_unique<Writable>(file.Take(), plan_, path));
    }

private:
    class Readable final : public ReadableFile {
    public:
        Readable(std::unique_ptr<ReadableFile> file, FaultPlan& plan) : file_(std::move(file)), plan_(plan) {}
        std::int64_t Size() const override {
            if (plan_.Read()) return -1;
            return file_->Size();
        }
        std::size_t Read(void* buffer, std::size_t count) override {
            if (plan_.Read()) {
                failed_ = true;
                return 0;
            }
            return file_->Read(buffer, count);
        }
        bool failed() const override { return failed_ || file_->failed(); }

    private:
        std::unique_ptr<ReadableFile> file_;
        FaultPlan& plan_;
        bool failed_ = false;
    };

    class Writable final : public WritableFile {
    public:
        Writable(std::unique_ptr<WritableFile> file, FaultPlan& plan, std::wstring path)
            : file_(std::move(file)), plan_(plan), path_(std::move(path)) {}
        Status Write(const void* data, std::size_t count) override {
            if (auto failure = plan_.Change(L"write " + std::to_wstring(count) + L" bytes to " + path_))
                return *failure;
            return file_->Write(data, count);
        }
        std::int64_t Size() const override { return file_->Size(); }
        Status Close() override {
            if (auto failure = plan_.Change(L"close " + path_)) {
                // Ignored: the handle goes all the same; what it flushed may be incomplete.
                static_cast<void>(file_->Close());
                return *failure;
            }
            return file_->Close();
        }

    private:
        std::unique_ptr<WritableFile> file_;
        FaultPlan& plan_;
        std::wstring path_;
    };

    FileSystem& inner_;
    FaultPlan& plan_;
};

// A registry whose keys all lie under `scratchKey` (empty: where they are named), so that the real
// registry is used without touching the games' own keys.
class FaultyRegistry final : public Registry {
public:
    FaultyRegistry(Registry& inner, FaultPlan& plan, std::wstring scratchKey = {})
        : inner_(inner), plan_(plan), scratch_(std::move(scratchKey)) {}

    RegistryValue ReadValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName,
                            const RegistryValue& defaultValue) override {
        if (plan_.Read()) return defaultValue;
        return inner_.ReadValue(hive, Key(subKey), valueName, defaultValue);
    }
    Status WriteValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName, const RegistryValue& value,
                      std::uint32_t valueType) override {
        if (plan_.Change(L"registry write " + valueName + L" = " + value.AsText())) return FaultPlan::Refusal();
        return inner_.WriteValue(hive, Key(subKey), valueName, value, valueType);
    }
    Status DeleteValue(Hive hive, const std::wstring& subKey, const std::wstring& valueName) override {
        if (plan_.Change(L"registry delete " + valueName)) return FaultPlan::Refusal();
        return inner_.DeleteValue(hive, Key(subKey), valueName);
    }
    // An access check, not a read of what the registry holds: no fault here (a key this process
    // may not write sends the change to the elevated part, which these tables do not start).
    bool MayWriteKey(Hive hive, const std::wstring& subKey) override { return inner_.MayWriteKey(hive, Key(subKey)); }
    bool ThirtyTwoBitViewIsWow6432Node() override { return inner_.ThirtyTwoBitViewIsWow6432Node(); }

private:
    std::wstring Key(const std::wstring& subKey) const { return scratch_.empty() ? subKey : scratch_ + L"\\" + subKey; }
    Registry& inner_;
    FaultPlan& plan_;
    std::wstring scratch_;
};

}  // namespace pellarine::testing
