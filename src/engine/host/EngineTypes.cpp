#include "engine/host/EngineTypes.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"

namespace kestrel::engine {

void RegisterEngineTypes([[maybe_unused]] TypeRegistry& types) {
    PerGame<Scene>();
    RegisterRenderTypes(types);
    RegisterParticleTypes(types);
}

} // namespace kestrel::engine
