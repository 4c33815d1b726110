#pragma once

#include "engine/render/Studio.h"

namespace kestrel::ui {

/// A piece of a district, far from the track, whose cameras draw it into a texture in the district's look (they take
/// the world's look, which the screen that shows the stage switches to the district). The stage stands on a layer of
/// its own, which its cameras and lights alone see, so that neither the world's light nor any other studio reaches it.
/// Destroying the stage switches its cameras off and frees what the device holds for the texture.
class DistrictPreviewStage final : public Studio {
public:
    std::vector<Ref<DirectionalLight>> Lights;
    KESTREL_FIELDS_AFTER(Studio, Lights)

    /// Moves the whole stage onto its layer and lets every camera draw into `texture`.
    void Init(std::shared_ptr<RenderTexture> texture);
    /// Stands the stage where it is drawn from, far behind the world.
    void Preview();
    /// Gives every light of the stage the colour, strength and direction of `light`.
    void TakeLight(const DirectionalLight& light);
    void Check() const override;
};

} // namespace kestrel::ui
