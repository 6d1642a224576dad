#pragma once
// The doubles the installer's tests and the fault tables share: the installer window as its logic
// sees it, the progress bar's surface, and the process list.

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/Color.h"
#include "core/LanguageInstaller.h"
#include "core/ProgressBar.h"
#include "core/SystemInfo.h"

namespace pellarine::testing {

// The installer window: the ticks a test sets, and every status line shown, in order.
class RecordingView final : public InstallerWindowView {
public:
    void SetStatus(const std::wstring& text) override { statuses.push_back(text); }
    bool IsLanguageTicked(std::size_t index) const override { return ticked[index]; }
    std::vector<std::wstring> statuses;
    LanguageFlags ticked{};
};

// A 1000-unit wide bar that records how far each drawing filled it.
class FractionSurface final : public ProgressSurface {
public:
    double ScaleWidth() const override { return 1000; }
    double ScaleHeight() const override { return 17; }
    Color ResolveSystemColor(std::uint32_t) const override { return 0; }
    void Clear() override { fills.push_back(0); }
    void HorizontalLine(int, int, int x2, Color) override { fills.back() = x2; }
    void FilledBox(int, int, int x2, int, Color) override { fills.back() = x2 + 1; }
    std::vector<int> fills;
};

// The processes a test sets (none by default; std::nullopt: no snapshot). Paths name one file when
// they are equal or both spell `game` (the platform's identity test, tried for real under Wine).
class FakeProcessList final : public ProcessList {
public:
    std::optional<std::vector<RunningProcess>> Snapshot() override { return processes; }
    bool SameFile(const std::wstring& first, const std::wstring& second) override {
        asked.push_back(second);
        return first == second || (game.count(first) && game.count(second));
    }
    std::optional<std::vector<RunningProcess>> processes = std::vector<RunningProcess>{};
    std::set<std::wstring> game;
    std::vector<std::wstring> asked;  // what each path was compared with
};

}  // namespace pellarine::testing
