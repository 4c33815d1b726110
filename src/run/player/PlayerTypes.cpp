/*
 * Hands configuration and component types to the caller's registry and keeps no state of its own.
 * Each type is passed as a template argument of Add, so no instances are made here, and a new
 * provider has to be entered in one of the lists by hand.
 */
#include "run/player/PlayerTypes.h"

#include "run/player/CharacterCollision.h"
#include "run/player/PlayerMovementConfig.h"
#include "run/revive/ReviveHelper.h"
#include "run/score/StatsConfig.h"
#include "run/triggers/TriggerComponents.h"
#include "run/triggers/TutorialComponents.h"

namespace kestrel::run {

void RegisterPlayerTypes(TypeRegistry& types) {
    types.Add<PlayerMovementConfig, InputConfig, CollisionConfig, StatsConfig, ReviveConfig>();
    types.Add<ConvertToEntity, PushEvent, EntityDestroyedEventListener, PooledComponentProvider, ConstrainToWorld>();
    // PlayerTriggersStep looks for TriggerEntity on the colliders it overlaps.
    types.Add<TriggerEntity, TriggerEntityComponentProvider, TriggerComponentProvider, EnabledComponentProvider,
              DestroyTriggerComponentProvider, StompableComponentProvider, StompedComponentProvider,
              RewindMechanicsComponentProvider, CheckpointComponentProvider, FixedJumpElementComponentProvider,
              TriggerTrialEndComponentProvider>();
    types.Add<TutorialStepComponentProvider, CurveTimeScaleDataComponentProvider, TutorialScreenComponentProvider>();
}

} // namespace kestrel::run
