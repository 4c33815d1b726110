/*
 * Lists a renderer in the world while it is enabled, and gives it a private material on demand.
 */
#include "engine/render/Renderer.h"

#include "engine/base/Runtime.h"
#include "engine/render/RenderWorld.h"

namespace kestrel::engine {

Material& Renderer::OwnMaterial() {
    // A material set since the last call differs from the remembered pointer, so it is copied
    // afresh.
    if (!_ownMaterial || SharedMaterial() != _ownMaterial) {
        SetMaterial(SharedMaterial() ? SharedMaterial()->Copy() : std::make_shared<Material>());
        _ownMaterial = SharedMaterial();
    }
    return *Materials[0];
}

void Renderer::OnEnable() {
    PerGame<RenderWorld>().Add(*this);
}

void Renderer::OnDisable() {
    PerGame<RenderWorld>().Remove(*this);
}

} // namespace kestrel::engine
