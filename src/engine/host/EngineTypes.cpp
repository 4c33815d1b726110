#include "engine/host/EngineTypes.h"

#include "engine/scene/Scene.h"

namespace kestrel::engine {

void RegisterEngineTypes([[maybe_unused]] TypeRegistry& types) {
    PerGame<Scene>();
}

} // namespace kestrel::engine
