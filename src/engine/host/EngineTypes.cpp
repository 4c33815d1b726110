/*
 * Passes one registry to the registration functions of rendering, physics, particles, animation,
 * timelines, camera rigs and canvas, in that order, after asking for the game's Scene.
 */
#include "engine/host/EngineTypes.h"

#include "engine/animation/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/canvas/CanvasTypes.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Colliders.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"
#include "engine/timeline/Director.h"

namespace kestrel::engine {

void RegisterEngineTypes([[maybe_unused]] TypeRegistry& types) {
    // The result is dropped; the call is made for its effect alone.
    PerGame<Scene>();
    RegisterRenderTypes(types);
    RegisterPhysicsTypes(types);
    RegisterParticleTypes(types);
    RegisterAnimationTypes(types);
    RegisterTimelineTypes(types);
    RegisterCameraRigTypes(types);
    RegisterCanvasTypes(types);
}

} // namespace kestrel::engine
