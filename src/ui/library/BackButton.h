#pragma once

#include "engine/ecs/Ecs.h"
#include "engine/scene/Component.h"

#include <vector>

namespace kestrel::ui {

class UIScreen;

/// Marks the button that the back action presses: the close or back button of a screen or prompt, a run's pause
/// button, the pause card's resume, the way on from a run's results. It sits on the object of the `Button`, or of the
/// `TouchArea` that answers a tap anywhere on its screen (the revive's "tap to continue", which declines).
class BackButton final : public Component {};

/// Marks what opens over its screen and closes without an answer, a tooltip: the back action hides it, the topmost
/// open one first, before it presses the back button of the screen beneath.
class ClosedByBack final : public Component {};

/// The back action: Escape on a keyboard, the back button of a phone. On the frontmost screen that has one a finger
/// could reach, it hides an open tooltip, or else presses the back button, so that a tooltip closes before its screen,
/// a prompt before the screen beneath it, and nothing hidden behind a card or a wipe is touched. A screen takes it only
/// from the frame after the one that showed it, so that a key pressed for what was there (a pause as the rider
/// crashes) does not answer what has just come up (the revive). It does nothing while a text field is being edited,
/// which Escape leaves.
class BackActionSystem final : public IEcsRunSystem {
public:
    static constexpr std::string_view Key = "Escape";
    void Run(EcsSystems& systems) override;

private:
    bool _wasEditing = false;
    std::vector<const UIScreen*> _shownBefore; ///< The screens shown in the frame before.
};

} // namespace kestrel::ui
