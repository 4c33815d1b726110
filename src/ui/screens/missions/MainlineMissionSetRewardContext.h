#pragma once

#include "engine/canvas/graphics/Sprite.h"
#include "ui/library/UILayouts.h"

#include <functional>
#include <memory>

namespace kestrel::ui {

/// What the set reward screen shows of a completed mainline set, and what it runs when it closes.
struct MainlineMissionSetRewardContext final : UIActivationContext {
    std::string Name; ///< The set's polaroid name, as shown.
    std::shared_ptr<engine::Sprite> Sprite;
    std::function<void()> OnCloseCallback;
    void CannotShow() const override {
        if (OnCloseCallback) {
            OnCloseCallback();
        }
    }
};

} // namespace kestrel::ui
