#pragma once

#include "core/container/DiContainer.h"
#include "engine/animation/Animator.h"

namespace kestrel::ui {

/// The countdown before a paused run goes on. It counts real time.
class CountDownWidget final : public Component {
public:
    /// Fires the trigger "Play". Once the time is up, `onResume` is called every frame until `Cancel`.
    void Resume(std::function<void()> onResume);
    void Cancel();

    void OnEnable() override { _resumeTime.reset(); }
    void Update() override;

    KESTREL_FIELDS(_animator, _timeToResume)

private:
    Ref<Animator> _animator;
    float _timeToResume = 3;
    std::function<void()> _resume;
    std::optional<float> _resumeTime;
};

} // namespace kestrel::ui
