#pragma once

#include "engine/canvas/graphics/Label.h"

#include <deque>

namespace kestrel::ui {

/// Short notices that pop up over a run or a menu, one after another, and leave by themselves. They keep to real
/// time, so they also come and go while a run is paused.
class Toast final : public Component {
public:
    Ref<SceneObject> Plate; ///< Shown while a notice is; a `CanvasGroup` on it fades.
    Ref<Label> Text;
    float Seconds = 2.5f; ///< How long each notice stays in full view.

    /// After those that wait, if any.
    void Show(std::string text);
    [[nodiscard]] bool IsShowing() const { return _phase != Phase::Gone; }
    [[nodiscard]] int Waiting() const { return static_cast<int>(_waiting.size()); }

    void Awake() override;
    void Update() override;

    KESTREL_FIELDS(Plate, Text, Seconds)

private:
    enum class Phase { Gone, Coming, Staying, Leaving };

    void Begin(std::string text);
    void Look(float shown);

    std::deque<std::string> _waiting;
    Phase _phase = Phase::Gone;
    float _time = 0;
};

} // namespace kestrel::ui
