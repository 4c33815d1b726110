/*
 * Prepares and accompanies the rider's movement: collision settings and movement components at the
 * start, then the distance count, the rescue jump onto ground, and signals for the camera and the
 * board prompt. The systems do not call one another. They meet in the player's components and in
 * SharedData, whose events and run counters carry the results onward. Position is the main link:
 * it is set at initialization, and later read by the distance count and by the search for ground.
 */
#include "run/player/PlayerSupportSystems.h"

#include "economy/boards/BoardsConfig.h"
#include "engine/base/Runtime.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "gamedata/DataTags.h"
#include "profile/PlayerProfile.h"
#include "run/camera/CameraComponents.h"
#include "run/character/CharacterComponents.h"
#include "run/player/JumpUtils.h"
#include "run/player/PlayerComponents.h"

namespace kestrel::run {

void ConfigureCollisionSystem::Init(EcsSystems&) {
    // A static call, so these tolerances hold for everything that uses CharacterCollision and not
    // for one rider.
    CharacterCollision::Configure(_config->StumbleCornerTolerance, _config->FrontCornerTolerance,
                                  _config->BottomAreaHeight, _config->TopAreaHeight);
    for (int layer = 0; layer < Layers::Count; ++layer) {
        if (_ignoredLayers.Contains(layer)) {
            // Only contact with the Character layer is switched off; how the ignored layers meet
            // one another is not changed here.
            PerGame<Physics>().IgnoreLayerCollision(Layers::Character, layer);
        }
    }
}

void PlayerMovementInitializationSystem::Init(EcsSystems&) {
    for (const Entity player : World().Filter<Player, PlayerReferencesComponent>()) {
        const Vec3 start = World().Get<PlayerReferencesComponent>(player).Transform->Position();
        World().Replace(player, Position::From(start));
        World().Replace(player, Velocity{});
        World().Replace(player, Speed{.Actual = _config->RemapVelocityOnCurve(_config->SpeedStart),
                                      .Unmapped = _config->SpeedStart});
        // The lane is worked out from the same start as Position, so the two agree from the
        // outset.
        World().Replace(player, PlayerLaneComponent::Unmoving(Lanes::FromPosition(start)));
    }
}

void PlayerMovementInitializationSystem::Destroy(EcsSystems&) {
    for (const Entity player : World().Filter<Player, PlayerReferencesComponent>()) {
        World().Del<Position>(player);
        World().Del<Velocity>(player);
        World().Del<Speed>(player);
        World().Del<PlayerLaneComponent>(player);
        // A stumble begins during the run, not in Init, yet has to go with the rest or it would
        // carry over.
        World().Del<Stumbling>(player);
    }
}

void PlayerMovementPositionChangedSystem::Init(EcsSystems&) {
    _previous.Clear();
    // Counts on from the distance already stored, so the total is not reset here.
    _distance = _shared->Run.DistanceRan;
}

void PlayerMovementPositionChangedSystem::Run(EcsSystems&) {
    for (const Entity player : _players) {
        const PackedEntity key = World().Pack(player);
        const Vec3 position = _players.Get<Position>(player);
        const Vec3 moved = _previous.Has(key) ? position - _previous.Get(key) : Vec3(0);
        // Stored only after the difference is taken; the other way round, every movement would
        // come out as zero.
        _previous.Set(key, position);

        // Only z counts, so a change of lane adds nothing and moving back lowers the total.
        // Advances of 0.3 m rounded one by one would stay at 0 forever.
        _distance += moved.z;
        _shared->Run.DistanceRan = RoundToInt(_distance);
        // Keeps a motionless rider from sending events, while almost any real movement passes.
        if (glm::dot(moved, moved) > std::numeric_limits<float>::denorm_min()) {
            _shared->Events.Push(PositionChangedEvent{moved});
        }
    }
}

void PlayerJumpToGroundSystem::Run(EcsSystems&) {
    for (const Entity player : _players) {
        if (const auto landing = FindLanding(_players.Get<Position>(player))) {
            JumpTo(player, *landing);
        }
        // Removed even without a landing, so a request gets one try and is not repeated next
        // frame.
        World().Del<PlayerJumpToGroundComponent>(player);
    }
}

void PlayerJumpToGroundSystem::JumpTo(Entity player, Vec3 landing) {
    Position& position = _players.Get<Position>(player);
    const float gravity = _movementConfig->Gravity;
    // Time to cover the gap at the present forward speed, which must not be zero: 36 m at 18 m/s
    // takes 2 s.
    const float seconds = (landing.z - position.Z) / _players.Get<Speed>(player).Actual;
    // An arc that is still rising when it arrives comes from below, straight into the side of the ground.
    if (landing.y > position.Y && seconds < JumpUtils::JumpApexTime(landing.y - position.Y, gravity)) {
        const CharacterController& controller = *World().Get<Character>(player).Controller;
        // The skin width keeps him just clear of the surface instead of level with it.
        position.Y = landing.y + controller.SkinWidth;
        controller.Object().SetPosition(position);
        // Or the next step would put a revived rider back on the surface.
        World().Del<PlayerWaterComponent>(player);
    }
    _movement.ForceTransitionJump(player,
                                  JumpUtils::EvalulateInitialJumpVelocity(position.Y, landing.y, gravity, seconds));
}

std::optional<Vec3> PlayerJumpToGroundSystem::FindLanding(const Position& position) const {
    constexpr Vec3 SearchExtents{5, 10, 60};
    constexpr float PastTheEdge = 1;
    constexpr int MostColliders = 50;
    // Shifting the centre forward by the extent starts the box at the rider instead of reaching
    // behind him: at z 100 the centre is at 160.
    const Vec3 searchCenter{0, position.Y, position.Z + SearchExtents.z};
    const float laneX = Lanes::Center(Lanes::NearestWithinBounds(Lanes::FromPosition(position.X)));

    // The size of this buffer caps the search at 50 colliders.
    std::array<Collider*, MostColliders> buffer;
    std::optional<Vec3> nearest;
    // Water is masked out, since its surface is what he is to be saved from.
    for (const Collider* collider :
         PerGame<Physics>().OverlapBox(searchCenter, SearchExtents, buffer, ~LayerMask::Of(GroundLayers::Water))) {
        const Bounds bounds = collider->WorldBounds();
        const Vec3 landing{laneX, bounds.Max().y, bounds.Min().z + PastTheEdge};
        // The jump goes straight ahead, so a pier alongside or in another lane saves nobody.
        const bool inReach = landing.z > position.Z && bounds.Min().x <= laneX && laneX <= bounds.Max().x;
        const bool longEnough = bounds.Max().z - position.Z >= _reviveConfig->MinimumSaveReviveDistance;
        // Character controllers are colliders too, so the cast keeps the jump from aiming at one.
        // Among equally near landings the first found stays.
        if (inReach && longEnough && !dynamic_cast<const CharacterController*>(collider) &&
            (!nearest || landing.z < nearest->z)) {
            nearest = landing;
        }
    }
    return nearest;
}

void PlayerCameraSystem::Run(EcsSystems& systems) {
    const Entity player = World().FirstEntityWithComponent<Player, PlayerAnimationValuesComponent>();
    const auto& values = World().GetOrFallback<PlayerAnimationValuesComponent>(player);
    Events& events = systems.Shared<SharedData>().Events;
    // The two triggers are tested separately, so a frame that has both sends the transition in
    // before the one out.
    if (values.StumblingBeginTriggered) {
        events.Push(CameraTransitionInEvent{DataTags::Camera::Stumble});
    }
    if (values.StumblingEndTriggered) {
        events.Push(CameraTransitionOutEvent{DataTags::Camera::Stumble});
    }
}

void PlayerFeedbackSystem::Run(EcsSystems&) {
    // This run's activations count along with the profile's, so the prompts can stop in the middle
    // of a run.
    const int activations = profile::WrappingSum(_shared->Run.BoardActivatedTimes,
                                                 _shared->Profile->ProgressionProfile().BoardActivatedTimes());
    if (activations >= _boardConfig->ActivationPromptTimes) {
        return;
    }
    for (const Entity player : World().Filter<BoardChargeComponent, BoardFeedbackComponent>()) {
        auto& feedback = World().Get<BoardFeedbackComponent>(player);
        if (World().Get<BoardChargeComponent>(player).State != ChargeState::Full) {
            // Losing the full charge clears the times and any pending prompt, so the next full
            // charge begins with the first wait again.
            feedback = {};
            continue;
        }
        feedback.TimeSinceCharged += _shared->Time.Delta;
        // A LastTimeShown of 0 doubles as the mark that nothing has been shown since the board was
        // charged.
        const bool first = feedback.LastTimeShown == 0;
        const float wait = first ? _boardConfig->PromptAfterSeconds : _boardConfig->LoopPromptAfterSeconds;
        if (feedback.TimeSinceCharged - feedback.LastTimeShown >= wait) {
            feedback.ShowPrompt = true;
            // The first prompt is logged at its due time, later ones at the actual time. With
            // waits of 3 s and 10 s, a first prompt at 3.02 is logged as 3, so the second is due
            // at 13; shown at 13.01, it puts the third at 23.01.
            feedback.LastTimeShown = first ? wait : feedback.TimeSinceCharged;
        }
    }
}

} // namespace kestrel::run
