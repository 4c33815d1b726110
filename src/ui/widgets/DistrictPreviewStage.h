#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::ui {

/// A piece of a district, far from the track, whose cameras draw into a texture.
class DistrictPreviewStage final : public Component {
public:
    /// Null switches the cameras off.
    void Init(const std::shared_ptr<RenderTexture>& renderTexture) {
        for (const Ref<Camera>& camera : _cameras) {
            if (camera) {
                camera->TargetTexture = renderTexture;
                camera->SetEnabled(renderTexture != nullptr);
            }
        }
    }

    void Preview() {
        Object().SetPosition({0, 0, -2000});
        Object().SetRotation(Quat());
    }

    void OnDestroy() override { Init(nullptr); }

    KESTREL_FIELDS(_cameras)

private:
    std::vector<Ref<Camera>> _cameras;
};

} // namespace kestrel::ui
