/*
 * Enters the effect assets, components, animator state behaviours and component providers into the
 * type registry. It only registers, and creates none of them.
 */
#include "run/effects/EffectTypes.h"

#include "core/scene/MonoProvider.h"
#include "engine/particles/ParticleSystem.h"
#include "run/effects/ArtBehaviours.h"
#include "run/effects/ArtComponents.h"
#include "run/effects/FxConfig.h"
#include "run/effects/StateBehaviours.h"
#include "run/effects/VfxEventListener.h"
#include "run/effects/VfxHandler.h"
#include "run/effects/VfxThemeConfig.h"

namespace kestrel::run {

void RegisterEffectTypes(TypeRegistry& types) {
    types.Add<FxEventObject, VfxThemeConfig, FxConfig, VfxHandler, VfxEventListener, ParticleAttachCustomSpace>();
    types.Add<AssignRandomMat, JustDisableThis, SimpleRotator, SmoothLayerWeightSetter, AnimationEventsReceiver>();
    types.Add<PlayAnimationClip, WriteParticleSystemRendererMaterialHeight, SetShaderFloatPreview,
              PhasedRotatorObject>();
    // These are the behaviours that run as an animator enters, updates or leaves a state.
    types.Add<TriggerVfxEventBehaviour, CheckBoolVfxEventBehaviour, DisableLayerBehaviour,
              DisableAnimatorStateBehaviour, RandomAnimatorStateBehaviour, RandomFixedAnimatorStateBehaviour>();
    // Each provider is an instance of one template, so it is registered under a name written out
    // here. A new component that needs a provider needs its own line with a distinct name.
    types.AddAs<MonoProvider<AnimatorComponent>>("AnimatorComponentProvider");
    types.AddAs<MonoProvider<PhasedRotatorComponent>>("PhasedRotatorComponentProvider");
    types.AddAs<MonoProvider<TriggeredAnimatorComponent>>("TriggeredAnimatorComponentProvider");
    types.AddAs<MonoProvider<TriggeredParticleComponent>>("TriggeredParticleComponentProvider");
    types.AddAs<MonoProvider<TriggeredPlayerVFXComponent>>("TriggeredPlayerVFXComponentProvider");
}

} // namespace kestrel::run
