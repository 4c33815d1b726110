/*
 * Puts a district's stage on its own layer with a texture to draw into, stands it at a fixed place
 * and copies a light onto its lights.
 */
#include "ui/widgets/previews/DistrictPreviewStage.h"

namespace kestrel::ui {

void DistrictPreviewStage::Init(std::shared_ptr<RenderTexture> texture) {
    Object().SetLayerRecursively(Layers::DistrictPreview);
    SetTarget(std::move(texture));
}

void DistrictPreviewStage::Preview() {
    Object().SetPosition({0, 0, -2000});
    Object().SetRotation(Quat());
}

void DistrictPreviewStage::TakeLight(const DirectionalLight& light) {
    // Empty entries in the list are passed over.
    for (const Ref<DirectionalLight>& own : Lights) {
        if (own) {
            own->Color = light.Color;
            own->Intensity = light.Intensity;
            own->Object().SetRotation(light.Object().Rotation());
        }
    }
}

void DistrictPreviewStage::Check() const {
    // One filled entry is enough; an empty list fails too, as none_of holds for it.
    if (std::ranges::none_of(Cameras, [](const Ref<Camera>& camera) { return static_cast<bool>(camera); })) {
        throw ContentException("cameras: a district's preview needs a camera");
    }
}

} // namespace kestrel::ui
