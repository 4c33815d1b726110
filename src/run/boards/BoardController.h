#pragma once

#include "engine/animation/Animator.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::run {

/// The board under the rider's feet. Its two end animations finish by calling `Disable`.
class BoardController : public Component {
public:
    Ref<SceneObject> FrontTrailAnchor;
    Ref<SceneObject> BackTrailAnchor;
    KESTREL_FIELDS(FrontTrailAnchor, BackTrailAnchor, _animator)
    KESTREL_METHODS(&BoardController::Disable)

    void SetActive(bool active) { Object().SetActive(active); }
    void Disable() { SetActive(false); }
    void PlayTimeoutAnimation() { _animator->SetTrigger("Timeout"); }
    void PlayCollisionAnimation() { _animator->SetTrigger("Collision"); }

private:
    Ref<Animator> _animator;
};

} // namespace kestrel::run
