#pragma once

#include "engine/canvas/controls/Controls.h"
#include "run/flow/SharedData.h"
#include "ui/library/UIScreen.h"

namespace kestrel::debug {

/// A small touch area over the game that asks for the debug menu of the current state.
class ScreenDebugPause final : public ui::UIScreen {
public:
    using Dependencies = Needs<run::SharedData&>;
    explicit ScreenDebugPause(run::SharedData& shared) : _shared(shared) {}
    ScreenDebugPause() = default;

    /// Pushes `ShowDebugMenuEvent` for the current state, unless it offers no menu.
    void OnTrigger();

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS_AFTER(UIScreen, _trigger)

private:
    ServiceRef<run::SharedData> _shared;
    Ref<engine::TouchArea> _trigger;
    Subscription _touched;
};

} // namespace kestrel::debug
