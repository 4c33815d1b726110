#pragma once

#include "engine/render/Camera.h"

namespace kestrel::engine {

/// Cameras that draw into a texture of their own rather than to the screen, as those of a preview in a menu do.
/// The texture belongs to the studio: `Release`, or destroying the studio, switches the cameras off and frees what the
/// device holds for it. Stand the studio far from the world, so that neither sees the other.
class Studio : public Component {
public:
    std::vector<Ref<Camera>> Cameras;

    /// Null switches the cameras off.
    void SetTarget(std::shared_ptr<RenderTexture> texture);
    [[nodiscard]] const std::shared_ptr<RenderTexture>& Target() const { return _target; }
    /// Gives the cameras a texture of this size, made anew only when the size changes; none below one pixel.
    const std::shared_ptr<RenderTexture>& Resize(glm::ivec2 pixels);
    void Release();

    void OnDestroy() override { Release(); }

    KESTREL_FIELDS(Cameras)

private:
    std::shared_ptr<RenderTexture> _target;
};

} // namespace kestrel::engine
