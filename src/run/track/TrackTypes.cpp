/*
 * Adds the track's types to a registry in a single call: configurations, chunk nodes, level data,
 * conditions and scene components. Most go in by type alone, while a few are added with `AddAs`
 * under a name given as text, which lets one class stand behind several names. Nothing is kept
 * here; the result lives in the registry passed in.
 */
#include "run/track/TrackTypes.h"

#include "engine/animation/Animator.h"
#include "run/track/generator/ChunkNodes.h"
#include "run/track/leveldata/ChoosingLevelData.h"
#include "run/track/leveldata/ChunkRoots.h"
#include "run/track/leveldata/Conditions.h"
#include "run/track/leveldata/EntityLevelData.h"
#include "run/track/leveldata/RepeatingLevelData.h"
#include "run/track/leveldata/ThemedLevelData.h"
#include "run/track/objects/BlendedMotion.h"
#include "run/track/objects/DespawnAfterHitSystem.h"
#include "run/track/objects/LevelObjectSystems.h"
#include "run/track/objects/SceneryComponents.h"
#include "run/track/preview/SimulationSystems.h"
#include "run/track/scheduling/SchedulerConfigs.h"
#include "run/track/themes/Districts.h"

namespace kestrel::run {

void RegisterTrackTypes(TypeRegistry& types) {
    types.Add<SchedulersConfig, InfiniteSchedulerConfig, InfiniteRulesetConfig, SchedulerChunksetSequentialConfig,
              SchedulerChunksetWeightedConfig, EnvironmentThemesConfig, EnvironmentThemeConfig, ThemeConfig,
              ThemeStackConfig, DistrictConfig, DistrictSetConfig, ObstaclesDespawnConfig>();

    types.Add<ChunkGroupNode, ChunkMirrorNode, ChunkSelectorNode, ChunkSpawnNode, ChunkEnvironmentMarker>();

    // `BaseLevelData` and `ThemedSpawn` are listed here under their own types and come up again
    // below under further names.
    types.Add<BaseLevelData, LevelChunkData, EnvironmentChunkData, MirrorData, ProbabilityData,
              EnvironmentChunkFlagsToggleData, RandomLaneData, SelectorData, DataTagCountedSelectorData,
              TrainSelectorData, RepeaterData, CurveLevelData, CurveFixedJumpData, CurvePickupData, ConditionedData,
              ConditionBasedAffector, ThemedSpawn, EntityThemedSpawnData, PickupSpawnData, BounceSequenceLevelData,
              EntityLevelData, LevelAudioEmitter, AnimationToggleData, ToggleData, ToggleTagData, MoverGroupData,
              RelativePositionActionSpeedBasedAffector, BouncyTarpData, TrialCrewComponentData, TrialEndComponentData,
              DistrictConfigChangeTrigger, AnimatorListenerLevelData>();
    // These names tell a reader what an object is for; they behave like their bases.
    for (const char* name :
         {"ColliderLevelData", "ColliderBehaviourData", "DataPassLevelData", "RandomChildSpawnData"}) {
        // Each name leads to the same class, so an object made under one of them is a plain
        // `BaseLevelData`, and its type does not tell which name was used.
        types.AddAs<BaseLevelData>(name);
    }
    types.AddAs<ThemedSpawn>("ThemedDataPassedSpawn");
    types.Add<BouncedCondition, StompedCondition, TutorialStepCondition>();

    types.Add<MovementBlendComponent, BlendMovementMarker, AnimationBeforeSecondsComponentProvider,
              BlendComponentProvider, BlendedMovementComponentProvider, DespawnRoot, DespawnOnHitOnly,
              BouncyTarpAnimationEventListener, RandomRotation, FixedWaterPosition, MuseumSecretAreaToggleTEMP,
              ArtShuffleChunkChildren, RelativeGraphicsColliderPositionChildData>();
    // These two names repeat the class names as literals, so renaming a class does not change the
    // name it is registered under.
    types.AddAs<RelativePositionActionSpeedBasedComponentProvider>("RelativePositionActionSpeedBasedComponentProvider");
    types.AddAs<RelativePositionEnablerComponentProvider>("RelativePositionEnablerComponentProvider");
}

} // namespace kestrel::run
