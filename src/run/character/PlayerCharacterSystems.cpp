/*
 * Loads, builds and equips the player. The create system works in stages spread over several runs:
 * it deletes the old player, starts loading the configuration onto a new entity, and once that has
 * arrived turns the same entity into the player. The components CharacterStaged and
 * CharacterLoaded mark the stage, so the system itself keeps no progress. The other systems work
 * on whatever entity has a PlayerReferencesComponent: they delete it, hang items on it or trigger
 * its animator.
 */
#include "run/character/PlayerCharacterSystems.h"

#include "core/logging/Logs.h"
#include "core/pools/Pool.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"
#include "gamedata/DataTags.h"
#include "run/audio/AudioComponents.h"
#include "run/camera/CameraComponents.h"
#include "run/character/CharacterBuilder.h"
#include "run/character/CharacterComponents.h"
#include "run/effects/VfxComponent.h"
#include "run/effects/VfxEventListener.h"
#include "run/flow/GameIntent.h"
#include "run/flow/SharedData.h"
#include "run/pickups/MagnetComponents.h"
#include "run/player/PlayerComponents.h"
#include "run/timeline/TimelineComponents.h"
#include "run/track/objects/LevelObjectComponents.h"

namespace kestrel::run {

void PlayerCharacterCreateSystem::Run(EcsSystems& systems) {
    GameIntent& intent = EcsSingleton<GameIntent>(World()).Get();
    const Entity shown = World().Filter<Player, CharacterLoaded>().First();
    const bool wanted = intent.Rider != DataTag();
    // Worked out before anything is built, so RiderReady turns true in the run after the one that
    // builds the player.
    intent.State.RiderReady = wanted && shown != NoEntity && World().Get<CharacterLoaded>(shown).Rider == intent.Rider;
    if (!wanted || intent.State.RiderReady) {
        return;
    }
    // Only one load runs at a time. If the wish changes from one rider to another meanwhile, the
    // first is still finished and built; the next run then finds the mismatch and starts on the
    // second.
    const Entity staged = World().Filter<CharacterStaged>().First();
    if (staged == NoEntity) {
        StartLoading(intent.Rider);
    } else if (const auto* loaded = World().Find<net::LoadedConfig<CharacterDataConfig>>(staged)) {
        // Taking CharacterStaged off ends the loading stage; with it still there, the player would
        // be built again.
        World().Add(staged, CharacterLoaded{World().Pop<CharacterStaged>(staged)->Rider});
        BuildPlayer(staged, *loaded->Config, systems.Shared<SharedData>());
    }
}

void PlayerCharacterCreateSystem::StartLoading(DataTag rider) {
    // The old player goes before the new one is loaded, so for a while there is none.
    if (const Entity current = World().Filter<Player>().First(); current != NoEntity) {
        World().DelEntity(current);
    }
    const AssetRef& config =
        _characters->DataTagToAssetReference().at(_characters->GetValidCharacterDataTagOrDefault(rider)).Config;
    const Entity staged = World().NewEntity();
    // Keeps the rider that was asked for, not the default that may replace it. Run compares this
    // tag with the wish, and with the default's tag the two would never match and loading would
    // start over without end.
    World().Add(staged, CharacterStaged{rider});
    _bundles.LoadConfig<CharacterDataConfig>(config, World().PackWithWorld(staged));
}

void PlayerCharacterCreateSystem::BuildPlayer(Entity player, const CharacterDataConfig& config, SharedData& shared) {
    EcsWorld& world = World();
    const Ref<SceneObject> root = SceneObject::Create("Player");
    const auto [rig, controller, collisions] = CharacterDataConfigExtension::Build(config, *root);
    const Ref<VfxEventListener> listener = rig->Object().GetComponentInChildren<VfxEventListener>();

    world.Add<Player>(player);
    world.Add(player, PlayerReferencesComponent{
                          .SceneObject = root,
                          .Transform = root,
                          .Animator = rig->Animator,
                          .AnimatorOverrideController = config.AnimatorOverrideController,
                          .RigComponent = rig,
                          .Pool = std::make_shared<Pool>(Logs::Pooling(), fmt::format("Character({})", player)),
                      });
    world.Add(player, Character{.Controller = controller, .Collisions = collisions});
    world.Add<PlayerTriggersComponent>(player);
    world.Add<PlayerAnimationValuesComponent>(player);
    world.Add<BoardChargeComponent>(player);
    world.Add<BoardFeedbackComponent>(player);
    world.Add(player, CameraTargetComponent{.Transform = root});
    world.Add<PlayerCollisionsComponent>(player).Setup();
    world.Add(player,
              VfxComponent{.EventListener = listener, .ThemeConfigTag = DataTags::Vfx::Themes_CharacterDefault});
    // PlayerAnimationSystem fetches this without a check, so a player must have it from the start.
    world.Add<EventComponent<FxEvent>>(player);
    world.Add<PlayerMagnetComponent>(player);
    world.Add(player, AudioEmitterComponent{root, DataTags::Audio::PlayerPickup});

    rig->Animator->SetTrigger(_initTrigger);
    // Without a main camera the points anchored to it are simply not moved.
    if (const Ref<Camera> camera = FindMainCamera(world)) {
        listener->Object().GetComponent<AttachPointsComponent>()->SetCameraTarget(camera->Object());
    }
    // The model must carry this listener and a DataTagAnimator, as neither is checked for.
    rig->Object().GetComponentInChildren<BouncyTarpAnimationEventListener>()->Entity = world.PackWithWorld(player);
    const Ref<DataTagAnimator> tagged = root->GetComponentInChildren<DataTagAnimator>();
    shared.TimelineEvents.Push(ReplaceTimelineAnimatorEvent{tagged->DataTag, tagged->Animator});
    PerGame<ShaderGlobals>().SetColor("_OverrideColor", Color::Clear);
}

// An entity that is still loading has no references yet and is left alone.
void PlayerCharacterDestroySystem::Init(EcsSystems&) {
    for (const Entity player : World().Filter<PlayerReferencesComponent>()) {
        World().DelEntity(player);
    }
}

void PlayerAttachedItemsSystem::Run(EcsSystems& systems) {
    const Events& events = systems.Shared<SharedData>().Events;
    for (const AttachItemEvent event : events.All<AttachItemEvent>()) {
        for (const Entity player : World().Filter<PlayerReferencesComponent>()) {
            PlayerReferencesComponent& references = World().Get<PlayerReferencesComponent>(player);
            // Done for both kinds of event: a removal needs no more than this, and a new item
            // first clears its place, so that each point holds at most one.
            references.DetachItem(event.AttachPoint);
            if (event.Attach) {
                const Ref<SceneObject> item =
                    references.Pool->Spawn(event.Item, references.RigComponent->GetAttachPoint(event.AttachPoint));
                // A pooled object can still have the placement of its last use.
                item->SetLocalPosition({});
                item->SetLocalRotation({});
                item->SetLocalScale(Vec3(1));
                references.AttachedItems[event.AttachPoint] = item;
            }
        }
    }
    // Comes after the attach events, so that an item attached in the run of the death goes too.
    if (events.Count<DeathEvent>() > 0) {
        DetachItems();
    }
}

void PlayerAttachedItemsSystem::DetachItems() {
    for (const Entity player : World().Filter<PlayerReferencesComponent>()) {
        World().Get<PlayerReferencesComponent>(player).DetachItems();
    }
}

void PlayerAnimatorTriggerOnceSystem::Init(EcsSystems&) {
    for (const Entity player : World().Filter<PlayerReferencesComponent>()) {
        World().Get<PlayerReferencesComponent>(player).Animator->SetTrigger(_trigger);
    }
}

} // namespace kestrel::run
