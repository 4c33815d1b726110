/*
 * Shows start-up's total progress on a slider, set back to 0 each time the screen is enabled.
 */
#pragma once

#include "core/bootstrap/IBootstrapWatcher.h"
#include "engine/canvas/controls/Controls.h"
#include "ui/library/UIScreen.h"

namespace kestrel::ui {

/// Shows how far start-up has come.
class ScreenBootstrap final : public UIScreen, public IBootstrapWatcher {
public:
    void OnEnable() override { _progress->SetValue(0); }
    void OnBootstrapProgress(const BootstrapProgress& progress) override {
        _progress->SetValue(progress.TotalProgress);
    }
    // A failure leaves the slider where the last progress put it.
    void OnBootstrapFailure(const BootstrapFailure&) override {}

    KESTREL_FIELDS_AFTER(UIScreen, _progress)

private:
    Ref<Slider> _progress;
};

} // namespace kestrel::ui
