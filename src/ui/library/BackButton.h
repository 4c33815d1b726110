#pragma once

#include "engine/ecs/Ecs.h"
#include "engine/scene/Component.h"

namespace kestrel::ui {

/// Marks the button that the back action presses: the close or back button of a screen or prompt, a run's pause
/// button, the pause card's resume. It sits on the object of the `Button`.
class BackButton final : public Component {};

/// Marks what opens over its screen and closes without an answer, a tooltip: the back action hides it, the topmost
/// open one first, before it presses the back button of the screen beneath.
class ClosedByBack final : public Component {};

/// The back action: Escape on a keyboard, the back button of a phone. On the frontmost screen that has one a finger
/// could reach, it hides an open tooltip, or else presses the back button, so that a tooltip closes before its screen,
/// a prompt before the screen beneath it, and nothing hidden behind a card or a wipe is touched. It does nothing while
/// a text field is being edited, which Escape leaves.
class BackActionSystem final : public IEcsRunSystem {
public:
    static constexpr std::string_view Key = "Escape";
    void Run(EcsSystems& systems) override;

private:
    bool _wasEditing = false;
};

} // namespace kestrel::ui
