/*
 * Turns effect events on characters into visuals, sounds and camera shakes. `Load` fetches the
 * themes and warms the pool, `Run` empties each character's event list, and `Destroy` gives the
 * themes back. A visual is spawned on its first play, kept in the character's VfxComponent and
 * replayed from there. VfxPlayerSystem is one source of such events: it translates pickups and
 * board crashes into effects for the rider.
 */
#include "run/effects/FxSystems.h"

#include "engine/base/ScopeExit.h"
#include "run/audio/AudioDataAssetExtensions.h"
#include "run/boards/BoardComponents.h"
#include "run/camera/CameraComponents.h"
#include "run/character/Rig.h"
#include "run/effects/VfxEventListener.h"
#include "run/effects/VfxHandler.h"
#include "run/flow/SharedData.h"
#include "run/pickups/PickupEvents.h"

namespace kestrel::run {

FxEventListenerSystem::FxEventListenerSystem(Log log, std::shared_ptr<FxConfig> config)
    : _log(log), _config(std::move(config)), _pool(log, "VFX") {}

// Themes load one after another. Only those that succeeded enter `_themeConfigs`, and the first
// failure ends the whole load with its error. Visuals inherited from a parent theme are warmed
// only if the parent is listed too.
Task<> FxEventListenerSystem::Load(EcsSystems&) {
    for (const FxConfig::TaggedVfxThemeConfigReference& entry : _config->ThemeConfigs) {
        const AssetHandle theme = PerGame<Assets>().LoadAsync<VfxThemeConfig>(entry.Reference.Address);
        co_await theme.Done();
        if (!theme.Succeeded()) {
            theme.Release();
            std::rethrow_exception(theme.Error());
        }
        _themeConfigs.push_back(theme);
        for (const VfxThemeConfig::VfxThemedReference& reference : theme.Result<VfxThemeConfig>()->References) {
            PrewarmVfx(reference);
        }
    }
}

// Runs a visual through a full play and stop and returns it to the pool, so that the work of a
// first use falls into loading and not into the run.
void FxEventListenerSystem::PrewarmVfx(const VfxThemeConfig::VfxThemedReference& reference) {
    const Ref<VfxHandler> handler = _pool.Spawn<VfxHandler>(reference.Template);
    handler->Init(reference.UseEnable, reference.WaitForDisable);
    handler->Play();
    handler->Stop();
    _pool.Despawn(handler->Object());
}

void FxEventListenerSystem::Run(EcsSystems&) {
    for (const Entity entity : _filter) {
        VfxComponent& character = World().Get<VfxComponent>(entity);
        if (!character.ThemeConfig) {
            FindTheme(entity, character);
        }
        auto& events = World().Get<EventComponent<FxEvent>>(entity);
        // Clears the list even if playing throws, so no event is handled a second time in the next
        // frame.
        const ScopeExit consume([&] { events.Reset(); });
        for (const FxEvent event : events.All()) {
            if (event.EventObject && event.Play) {
                FxPlayEvent(character, *event.EventObject);
            } else if (event.EventObject) {
                FxStopEvent(character, *event.EventObject);
            }
        }
    }
}

// Called again in every frame until a theme matches. The listener is given its entity even when
// none does.
void FxEventListenerSystem::FindTheme(Entity entity, VfxComponent& character) {
    for (const AssetHandle& handle : _themeConfigs) {
        if (const auto theme = handle.Result<VfxThemeConfig>(); theme->ThemeTag == character.ThemeConfigTag) {
            character.ThemeConfig = theme;
            break;
        }
    }
    character.EventListener->Init(World().PackWithWorld(entity));
}

void FxEventListenerSystem::FxPlayEvent(VfxComponent& character, const FxEventObject& effect) {
    if (!character.ThemeConfig) {
        _log.ErrorFormat("Attempting to play {0} but the VFX theme config for {1} could not be found for {2}.",
                         effect.AssetName(), character.ThemeConfigTag, character.EventListener->Object().Name());
        return;
    }
    // Shake and sound come before the visual is looked up, so an effect without a visual in this
    // theme still has both.
    if (effect.CameraShakeTag != DataTag()) {
        _shared->Events.Push(CameraShakeEvent{effect.CameraShakeTag});
    }
    if (effect.AudioDataAsset) {
        AudioDataAssetExtensions::TryCreateAudioComponent(effect.AudioDataAsset);
    }
    const auto* reference = character.ThemeConfig->GetReferencedTemplate(effect.ReferenceTag);
    // Spawns only if there is no instance yet, and counts only plays that have a visual. The `at`
    // below relies on the found reference bearing the same tag as the effect, since `SpawnVisual`
    // stores the instance under the reference's tag.
    if (reference &&
        (character.EventInstancesByEvent.contains(effect.ReferenceTag) || SpawnVisual(character, effect, *reference))) {
        ++character.EventStartedTimes[effect.ReferenceTag];
        character.EventInstancesByEvent.at(effect.ReferenceTag)->Play();
    }
}

bool FxEventListenerSystem::SpawnVisual(VfxComponent& character, const FxEventObject& effect,
                                        const VfxThemeConfig::VfxThemedReference& reference) {
    const SceneObject& model = character.EventListener->Object();
    const Ref<SceneObject> anchor = model.GetComponent<AttachPointsComponent>()->GetAttachPoint(reference.AttachTag);
    if (!anchor) {
        _log.ErrorFormat("Attempting to play {0} but the attach point for {1} could not be found for {2}.",
                         effect.AssetName(), reference.AttachTag, model.Name());
        return false;
    }
    const Ref<VfxHandler> handler = _pool.Spawn<VfxHandler>(reference.Template, anchor);
    // Set on every spawn, because a pooled object may come from another use and the warmed ones
    // had no anchor.
    handler->Object().SetLocalPosition(reference.Offset);
    handler->Object().SetLocalRotation(Euler(reference.Rotation));
    handler->Object().SetLocalScale(Vec3(1));
    handler->Init(reference.UseEnable, reference.WaitForDisable);
    character.EventInstancesByEvent[reference.ReferenceTag] = handler;
    return true;
}

void FxEventListenerSystem::FxStopEvent(VfxComponent& character, const FxEventObject& effect) {
    const auto instance = character.EventInstancesByEvent.find(effect.ReferenceTag);
    // The count is compared before it is lowered. After two plays the first counted stop reads 2
    // and returns, and the second reads 1 and goes on. Without `CountCalls` the first stop is
    // enough and the count is not touched.
    if (instance == character.EventInstancesByEvent.end() ||
        (effect.CountCalls && character.EventStartedTimes[effect.ReferenceTag]-- != 1)) {
        return;
    }
    instance->second->Stop();
    if (effect.AudioDataAsset) {
        AudioDataAssetExtensions::TryCreateStopComponent(effect.AudioDataAsset, AudioStopMode::Immediate);
    }
}

void FxEventListenerSystem::Destroy(EcsSystems&) {
    // The member is emptied before the handles are released, so a second call would release
    // nothing.
    for (const AssetHandle& theme : std::exchange(_themeConfigs, {})) {
        theme.Release();
    }
}

void VfxPlayerSystem::Run(EcsSystems& systems) {
    const Events& events = systems.Shared<SharedData>().Events;
    // One event for each coin: three coins in a frame replay the same visual three times.
    for (int coin = 0; coin < events.Count<CoinPickedUp>(); ++coin) {
        PushPlayerFx(World(), {_config->CoinVfx, true});
    }
    for (int charge = 0; charge < events.Count<BoardChargePickupedUp>(); ++charge) {
        PushPlayerFx(World(), {_config->BoardChargeVFX, true});
    }
    for (const BoardStateChangeEvent event : events.All<BoardStateChangeEvent>()) {
        // A board that ends for any other reason shows no crash effect.
        if (event.State == BoardState::Deactivated && event.Reason == BoardStateChangeReason::Collision) {
            PushPlayerFx(World(), {_config->BoardCollisionVFX, true});
        }
    }
}

} // namespace kestrel::run
