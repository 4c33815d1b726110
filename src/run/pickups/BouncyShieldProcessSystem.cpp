/*
 * Runs the bouncy shield from pickup to burst. Init gives each player a hidden model that is
 * reused for every shield, and Activate turns an activation component into a running
 * PlayerBouncyShield. While that component is present, Run pulls in pickups, drives the model's
 * animator and counts the timer down, until Burst removes it. The BouncyShield component holds the
 * model and outlasts the single shield, whereas PlayerBouncyShield exists only while one is
 * active.
 */
#include "run/pickups/BouncyShieldProcessSystem.h"

#include "core/logging/Logs.h"
#include "engine/animation/Animator.h"
#include "engine/render/ShaderValues.h"
#include "run/audio/AudioDataAssetExtensions.h"
#include "run/character/CharacterComponents.h"
#include "run/character/Rig.h"
#include "run/effects/FxConfig.h"
#include "run/effects/VfxHandler.h"
#include "run/flow/SharedData.h"
#include "run/perks/PerkActions.h"
#include "run/perks/PerkComponents.h"
#include "run/pickups/MagnetComponents.h"
#include "run/pickups/MagnetSystems.h"
#include "run/pickups/PickupConfigs.h"
#include "run/pickups/PickupEvents.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/player/MovementComponents.h"
#include "run/player/PlayerComponents.h"

namespace kestrel::run {
namespace {

void SetOverrideColor(const Color& color) {
    // A shader global and not a setting of one model, so the last call decides the colour for
    // everything that reads it.
    PerGame<ShaderGlobals>().SetColor("_OverrideColor", color);
}

} // namespace

void BouncyShieldProcessSystem::Init(EcsSystems&) {
    _pool.emplace(Logs::Game(), "BouncyShield");
    // Spawned and returned at once, so the pool has made an instance before any player is looked
    // at.
    _pool->Despawn(_pool->Spawn(_config->BouncyShieldTemplate));
    // Only players that exist now get a model. Activate, Animate and HideModel read BouncyShield
    // without checking for it, so the player must be in place before Init.
    for (const Entity player : World().Filter<PlayerReferencesComponent>()) {
        const Ref<SceneObject> model = _pool->Spawn(_config->BouncyShieldTemplate);
        const auto& rig = World().Get<PlayerReferencesComponent>(player).RigComponent;
        model->SetParent(rig->GetAttachPoint(DataTags::AttachPoint::Character_Root), false);

        BouncyShield& shield = World().GetOrAdd<BouncyShield>(player);
        shield = {model->GetComponent<Animator>(), model->GetComponent<VfxHandler>()};
        _boardLayer = shield.Animator->GetLayerIndex("HB Layer");
        shield.VfxHandler->Init(true, true);
        // Keeps the effect off until Activate plays it.
        shield.VfxHandler->ForceStop();
    }
}

void BouncyShieldProcessSystem::Run(EcsSystems& systems) {
    SharedData& shared = systems.Shared<SharedData>();
    // Activation comes before the loop below, so a shield picked up in this frame can already pull
    // and animate in it.
    for (const Entity player : World().Filter<PlayerReferencesComponent, BouncyShieldActivateComponent>()) {
        Activate(player, shared);
    }
    for (const Entity player :
         World().Filter<PlayerReferencesComponent, PlayerBouncyShield, PlayerAnimationValuesComponent>()) {
        PullPickups(World(), *World().Get<PlayerReferencesComponent>(player).Transform, MagnetSourceFlags::BouncyShield,
                    _config->MagnetShape, true, shared.Time.Delta);
        Animate(player);

        PlayerBouncyShield& shield = World().Get<PlayerBouncyShield>(player);
        // A forced break sets the timer to zero at once. Otherwise it may run below zero: 0.01
        // left with a step of 0.02 gives -0.01 in the air, and the shield keeps working until the
        // player lands.
        shield.Timer = shield.ShouldBreak ? 0 : shield.Timer - shared.Time.Delta;
        // A shield whose time runs out in the air still breaks the fall.
        const bool landed = World().Has<Stomping>(player) || World().GetOrFallback<Character>(player).IsGrounded;
        // ShouldBreak appears again here because a forced break must not wait for the landing.
        if (shield.Timer <= 0 && (landed || shield.ShouldBreak)) {
            Burst(player);
        }
    }
}

void BouncyShieldProcessSystem::Destroy(EcsSystems&) {
    for (const Entity player : World().Filter<BouncyShield>()) {
        // Hides the model while it is still spawned, and also clears the global colour, which
        // would otherwise stay after the pool is gone.
        HideModel(player);
        _pool->Despawn(World().Get<BouncyShield>(player).Animator->Object());
    }
    if (_pool) {
        _pool->TearDown();
    }
    _pool.reset();
}

void BouncyShieldProcessSystem::Activate(Entity player, SharedData& shared) {
    const float increase = World().GetOrFallback<BouncyShieldBuffComponent>(player).DurationIncrease;
    PlayerBouncyShield& shield = World().GetOrAdd<PlayerBouncyShield>(player);
    // Sets the timer to the full duration, so picking up a second shield while one is running
    // refills the time and does not add to it. The increase comes from the buff that the Bouncy
    // Shield For Coins perk puts on the player.
    shield.Duration = shield.Timer = PowerUpDuration(World(), player, _config->Duration, increase);
    shield.BounceHeight = _config->BounceHeight;
    shield.SuperBounceHeight = _config->SuperBounceHeight;
    World().Get<BouncyShield>(player).VfxHandler->Play();
    // Belongs to the active shield; Burst takes it off again.
    World().GetOrAdd<PlayerHeightCap>(player);
    SetOverrideColor(_config->OverrideColor);
    shared.Events.Push<BouncyShieldPickedUp>();
    // Consumes the activation, which would otherwise restart the shield in every frame.
    World().Del<BouncyShieldActivateComponent>(player);
}

void BouncyShieldProcessSystem::Animate(Entity player) {
    const PlayerAnimationValuesComponent& values = World().Get<PlayerAnimationValuesComponent>(player);
    Animator& animator = *World().Get<BouncyShield>(player).Animator;
    // Fires a trigger only in the frame in which its condition holds, unlike the bools and floats
    // below, which are written every frame.
    const auto trigger = [&](AnimatorId name, bool condition) {
        if (condition) {
            animator.SetTrigger(name);
        }
    };

    // Other board states match neither branch, so the layer keeps the weight it was last given.
    if (values.BoardState == BoardAnimationState::Activated) {
        animator.SetLayerWeight(_boardLayer, 1);
    } else if (values.BoardState == BoardAnimationState::Expired ||
               values.BoardState == BoardAnimationState::Destroyed) {
        animator.SetLayerWeight(_boardLayer, 0);
    }
    trigger("BouncyShield_TappedOnBoard", values.TrickTriggered);
    animator.SetBool("BouncyShield_IsOnWater", World().Has<PlayerWaterComponent>(player));
    animator.SetBool("BouncyShield_IsOnTarp", World().Has<PlayerOnTarpBounceComponent>(player));
    animator.SetBool("BouncyShield_isJumping", values.Jumping || values.Curving);
    animator.SetFloat("VelocityY", values.Velocity.y);
    animator.SetFloat("CharacterY", values.Position.y);
    // Read before Run takes off this frame's time, and below zero while an expired shield waits
    // for the landing.
    animator.SetFloat("RemainingDuration", World().Get<PlayerBouncyShield>(player).Timer);
    trigger("BouncyShield_Land", values.GroundedTriggered);
    trigger("BouncyShield_Roll", values.RollingTriggered);
    trigger("BouncyShield_Jump", values.JumpingTriggered);
    trigger("BouncyShield_Stomp", values.DivingTriggered);
    trigger("BouncyShield_LaneChangeL", values.LaneChangeTriggered == Lanes::Direction::Left);
    trigger("BouncyShield_LaneChangeR", values.LaneChangeTriggered == Lanes::Direction::Right);
    trigger("BouncyShield_StumbleHigh",
            values.StumblingBeginTriggered && values.StumblingHeight == StumbleHeight::High);
}

void BouncyShieldProcessSystem::Burst(Entity player) {
    HideModel(player);
    // The collision effect belongs to a forced break, not to a shield that ran out. The flag has
    // to be read before the component is deleted below.
    if (World().Get<PlayerBouncyShield>(player).ShouldBreak) {
        World().GetOrAdd<EventComponent<FxEvent>>(player).Push({_fxConfig->BouncyShieldCollisionFx, true});
    }
    AudioDataAssetExtensions::TryCreateAudioComponent(_config->BurstAudio);
    World().Del<PlayerHeightCap>(player);
    World().Del<PlayerBouncyShield>(player);
}

// Stops the effect but leaves the model attached, so the next Activate can play it again.
void BouncyShieldProcessSystem::HideModel(Entity player) {
    const BouncyShield& model = World().Get<BouncyShield>(player);
    model.VfxHandler->Stop();
    model.Animator->SetTrigger("BouncyShield_Burst");
    SetOverrideColor(Color::Clear);
}

} // namespace kestrel::run
