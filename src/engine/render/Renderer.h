#pragma once

#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"

namespace kestrel::engine {

class RenderQueue;

/// A component that cameras draw while it is enabled and its object is active.
class Renderer : public Component {
public:
    /// The first one is used; without any, the plain lit material.
    std::vector<std::shared_ptr<Material>> Materials;
    Color Tint = Color::White; ///< Multiplies the colours; alpha below 1 makes it see-through.
    KESTREL_FIELDS(Materials, Tint)

    /// Null for the plain lit material.
    [[nodiscard]] const Material* SharedMaterial() const { return Materials.empty() ? nullptr : Materials[0].get(); }
    /// This renderer's own copy of its material, made at the first call.
    [[nodiscard]] Material& OwnMaterial();
    void SetMaterial(std::shared_ptr<Material> material) { Materials = {std::move(material)}; }

    /// Adds what `queue`'s camera can see of it.
    virtual void Submit(RenderQueue& queue) = 0;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderWorld;

    std::size_t _slot = 0;
    const Material* _ownMaterial = nullptr;
};

} // namespace kestrel::engine
