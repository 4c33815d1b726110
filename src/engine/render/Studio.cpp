/*
 * Shares one render texture among the cameras and enables them only while there is one; every
 * change passes through SetTarget.
 */
#include "engine/render/Studio.h"

namespace kestrel::engine {

void Studio::SetTarget(std::shared_ptr<RenderTexture> texture) {
    // Setting the current texture again keeps its device memory.
    if (_target && _target != texture) {
        _target->Release();
    }
    _target = std::move(texture);
    for (const Ref<Camera>& camera : Cameras) {
        if (camera) {
            camera->TargetTexture = _target;
            camera->SetEnabled(_target != nullptr);
        }
    }
}

const std::shared_ptr<RenderTexture>& Studio::Resize(glm::ivec2 pixels) {
    // An unchanged size skips SetTarget, so cameras added since are not updated.
    if (pixels.x < 1 || pixels.y < 1) {
        SetTarget(nullptr);
    } else if (!_target || _target->Width() != pixels.x || _target->Height() != pixels.y) {
        SetTarget(std::make_shared<RenderTexture>(pixels.x, pixels.y));
    }
    return _target;
}

void Studio::Release() {
    SetTarget(nullptr);
}

} // namespace kestrel::engine
