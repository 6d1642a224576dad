#pragma once
// The installer window: one check box per Myst IV language, ticked when installed; the start button
// removes the unticked languages and copies the newly ticked ones from the DVDs, with a status line
// and the gradient progress bar on a panel that covers the buttons while the work runs.

#include <array>
#include <optional>

#include "core/LanguageInstaller.h"
#include "core/ProgressBar.h"
#include "core/SharedState.h"
#include "platform/ui/Form.h"
#include "platform/ui/Kinds.h"

namespace pellarine {

// The progress bar's surface: the picture box picProgress, in pixels.
class PictureBoxSurface final : public ProgressSurface {
public:
    explicit PictureBoxSurface(ui::PictureBox& box) : box_(box) {}
    double ScaleWidth() const override { return box_.ScaleWidth(); }
    double ScaleHeight() const override { return box_.ScaleHeight(); }
    Color ResolveSystemColor(std::uint32_t index) const override;
    void Clear() override { box_.Clear(); }
    void HorizontalLine(int x1, int y, int x2, Color color) override;
    void FilledBox(int x1, int y1, int x2, int y2, Color color) override;

private:
    ui::PictureBox& box_;
};

class formOrvaneConfig : public ui::Form, public InstallerWindowView {
public:
    formOrvaneConfig();
    ~formOrvaneConfig() override;

    // Creates the window, owned by `owner` (the main window, or the elevated part's hidden one),
    // hidden; Load runs. Fails when the system refuses a window.
    Status Create(ui::Form& owner);

    // What the start button's run came to; nothing when the window closed without one.
    std::optional<PlanningOutcome> Outcome() const { return outcome_; }
    // True when the window closed because of the low-space warning and is to be opened again.
    bool ReopenRequested() const { return outcome_ == PlanningOutcome::LowDiskSpace; }
    bool Working() const { return working_; }

    // InstallerWindowView.
    void SetStatus(const std::wstring& text) override;
    bool IsLanguageTicked(std::size_t index) const override;

    // Handlers of this window.
    void cmdRunConfig_Click();
    void cmdCancel_Click();
    void Form_Unload();

protected:
    void Load() override;

private:
    void FindControls();

    // The controls this window's code uses, looked up by name and kind once when it loads.
    ui::Label* lblInfo_ = nullptr;
    std::array<ui::CheckBox*, kLanguageCount> chkLanguage_{};
    ui::CommandButton* cmdRunConfig_ = nullptr;
    ui::CommandButton* cmdCancel_ = nullptr;
    ui::PictureBox* picProgressContainer_ = nullptr;
    ui::Label* lblStatus_ = nullptr;
    ui::PictureBox* picProgress_ = nullptr;

    bool working_ = false;
    std::optional<PlanningOutcome> outcome_;
    // The progress bar's surface and the binding that draws on it, while the work runs.
    struct BoundProgress {
        explicit BoundProgress(ui::PictureBox& box) : surface(box), binding(surface, kInstallerBarStyle) {}
        PictureBoxSurface surface;
        ProgressBinding binding;
    };
    std::optional<BoundProgress> progress_;
};

// Opens the installer window modally over `owner` (the main window, or in the elevated part a hidden
// one) and returns, once it is closed for good, what its last run came to (nothing when it closed
// without one); after the low-space warning it comes up again afresh. A window the system refuses
// is reported in a box, and the owner goes on.
std::optional<PlanningOutcome> OpenInstallerWindow(ui::Form& owner);

}  // namespace pellarine
