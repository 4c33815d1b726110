/*
 * Builds the rider's board and keeps its models, trails and sounds in step with the player's
 * animation values. BoardCreateSystem starts a load, marks the player with BoardStaged, and builds
 * the models once LoadedBoard has arrived on the same entity. The BoardReferencesComponent it
 * leaves there is what brings the player into BoardAnimationSystem; BoardAudioSystem does not wait
 * for it. Both switch on BoardState, so a new state needs a case in each.
 */
#include "run/boards/BoardViewSystems.h"

#include "economy/boards/BoardService.h"
#include "economy/boards/BoardsConfig.h"
#include "engine/render/ShaderValues.h"
#include "gamedata/DataTags.h"
#include "run/audio/AudioDataAssetExtensions.h"
#include "run/boards/BoardComponents.h"
#include "run/boards/BoardReferencesConfig.h"
#include "run/character/AnimationUtilities.h"
#include "run/character/CharacterComponents.h"
#include "run/character/Rig.h"
#include "run/effects/VfxComponent.h"
#include "run/effects/VfxEventListener.h"
#include "run/player/MovementComponents.h"
#include "run/player/PlayerComponents.h"

namespace kestrel::run {
namespace {

using LoadedBoard = net::LoadedConfig<BoardReferencesConfig>;
using Sound = economy::BoardAudioAssets::Type;
using SoundCurve = economy::BoardAudioAssets::CurveType;
using Trails = BoardTrailsController::State;

// Later checks override earlier ones, so a trick that starts this frame wins over everything else.
// Rolls and tricks set their state only when triggered; while they last, the ground check is
// skipped and the state holds, unless a jump takes over from a roll.
void AnimateTrails(BoardTrailsController& trails, const PlayerAnimationValuesComponent& values) {
    if (values.Grounded && !values.Rolling && !values.Jumping && !values.Tricking) {
        if (values.GroundLayer == GroundLayers::Ground) {
            trails.SetState(Trails::OnGround);
        } else {
            trails.SetState(values.GroundLayer == GroundLayers::Water ? Trails::OnWater : Trails::OnObstacle);
        }
    }
    if (values.RollingTriggered) {
        trails.SetState(Trails::OnRoll);
    }
    if (values.Jumping && !values.Tricking) {
        trails.SetState(values.Velocity.y >= 0 ? Trails::OnJumpUp : Trails::OnJumpDown);
    }
    if (values.TrickTriggered) {
        trails.SetState(Trails::OnTrick);
    }
}

void Show(const BoardReferencesComponent& board, bool underFoot, bool onBack) {
    board.BoardController->SetActive(underFoot);
    board.BoardOnBackInstance->SetActive(onBack);
    board.BoardTrailsController->SetParticleSystemsActive(underFoot);
}

} // namespace

// The first filter takes a player who has neither a board nor a pending load, so the load is
// requested once. The second waits, over as many frames as it takes, for LoadedBoard to appear.
void BoardCreateSystem::Run(EcsSystems&) {
    for (const Entity player : World()
                                   .Filter<PlayerAnimationValuesComponent, PlayerReferencesComponent,
                                           Without<BoardReferencesComponent>, Without<BoardStaged>>()) {
        StageBoard(player);
    }
    for (const Entity player : World().Filter<PlayerReferencesComponent, BoardStaged, LoadedBoard>()) {
        CreateBoard(player);
    }
}

// Asks for both components, so a player whose board has not been built yet is left alone.
void BoardCreateSystem::Destroy(EcsSystems&) {
    for (const Entity player : World().Filter<BoardReferencesComponent, LoadedBoard>()) {
        World().Del<BoardReferencesComponent>(player);
        World().Del<LoadedBoard>(player);
    }
}

void BoardCreateSystem::StageBoard(Entity player) {
    const economy::BoardsConfig::BoardAssets& assets = _boards.GetPlayerSelectedBoardAsset();
    PerGame<ShaderGlobals>().SetColor("_BoardShadowColor", assets.Color);
    _bundles.LoadConfig<BoardReferencesConfig>(assets.References, World().PackWithWorld(player));
    World().Add<BoardStaged>(player);
}

// Needs a VfxComponent on the player, whose listener's object carries the attach points for feet
// and back.
void BoardCreateSystem::CreateBoard(Entity player) {
    const BoardReferencesConfig& config = *World().Get<LoadedBoard>(player).Config;
    const auto points = World().Get<VfxComponent>(player).EventListener->Object().GetComponent<AttachPointsComponent>();
    const Ref<SceneObject> feet = points->GetAttachPoint(DataTags::AttachPoint::Character_Board);

    BoardReferencesComponent& board = World().GetOrAdd<BoardReferencesComponent>(player);
    board.BoardController = Instantiate(config.Board, feet);
    board.BoardTrailsController = Instantiate(config.TrailsController, feet);
    // The anchors belong to the board just made, so the board has to be instantiated before the
    // trails can be hung on it.
    board.BoardTrailsController->SetTrailAnchors(board.BoardController->FrontTrailAnchor,
                                                 board.BoardController->BackTrailAnchor);
    board.BoardOnBackInstance =
        Instantiate(config.BoardOnBack, points->GetAttachPoint(DataTags::AttachPoint::Character_Back));
    // Both models stay hidden until BoardAnimationSystem meets Charged or Activated.
    Show(board, false, false);

    const auto& riderClips = World().Get<PlayerReferencesComponent>(player).Animator->Overrides();
    // Either side may be missing; the merge is then skipped.
    if (riderClips && config.OverrideController) {
        AnimationUtilities::MergeAnimatorOverrideControllers(*config.OverrideController, *riderClips);
    }
    World().GetOrAdd<BoardSpriteUpdateComponent>(player).Sprite = config.BoardSprite;
    // Removed last, when BoardReferencesComponent is already in place, so the first filter in Run
    // does not match this player in between.
    World().Del<BoardStaged>(player);
}

void BoardAnimationSystem::Run(EcsSystems&) {
    for (const Entity player : World().Filter<PlayerAnimationValuesComponent, BoardReferencesComponent>()) {
        const PlayerAnimationValuesComponent& values = World().Get<PlayerAnimationValuesComponent>(player);
        const BoardReferencesComponent& board = World().Get<BoardReferencesComponent>(player);
        switch (values.BoardState) {
        case BoardAnimationState::Riding:
            AnimateTrails(*board.BoardTrailsController, values);
            break;
        case BoardAnimationState::Charged:
            Show(board, false, true);
            break;
        case BoardAnimationState::Activated:
            Show(board, true, false);
            break;
        case BoardAnimationState::Expired:
            board.BoardController->PlayTimeoutAnimation();
            board.BoardTrailsController->SetParticleSystemsActive(true);
            break;
        // The model is not hidden here, so the collision animation can be seen; Deactivated hides
        // it.
        case BoardAnimationState::Destroyed:
            board.BoardController->PlayCollisionAnimation();
            board.BoardTrailsController->SetParticleSystemsActive(false);
            break;
        case BoardAnimationState::Deactivated:
            Show(board, false, false);
            break;
        case BoardAnimationState::Idle:
            break;
        }
    }
}

// The riding loop starts in Activated and ends in Expired, in Destroyed or when the systems are
// destroyed. Deactivated does not end it, so one of the other two has to come first.
void BoardAudioSystem::Run(EcsSystems&) {
    const auto play = [this](Sound sound) {
        AudioDataAssetExtensions::TryCreateAudioComponent(_boards.GetBoardAudio(sound));
    };
    for (const Entity player : World().Filter<PlayerAnimationValuesComponent, PlayerReferencesComponent>()) {
        const PlayerAnimationValuesComponent& values = World().Get<PlayerAnimationValuesComponent>(player);
        switch (values.BoardState) {
        case BoardAnimationState::Charged:
            play(Sound::Charged);
            break;
        case BoardAnimationState::Activated:
            play(Sound::Activated);
            StartRidingLoop(player);
            break;
        // StartRidingLoop handed over this same parameter set through a shared pointer, so the
        // loop is steered by writing here and needs no new component each frame.
        case BoardAnimationState::Riding:
            (*_parameters)["Move"] = GetMovementValue(player);
            (*_parameters)["Bonk"] = GetStumbleValue(player);
            (*_parameters)["Water"] = GetWaterValue(player);
            break;
        case BoardAnimationState::Expired:
            play(Sound::Expired);
            StopRidingLoop(player);
            break;
        case BoardAnimationState::Destroyed:
            StopRidingLoop(player);
            break;
        case BoardAnimationState::Idle:
        case BoardAnimationState::Deactivated:
            break;
        }
        if (values.TrickTriggered) {
            play(Sound::Trick);
        }
        if (values.JumpingTriggered && values.BoardState == BoardAnimationState::Riding) {
            play(Sound::Jumped);
        }
    }
}

void BoardAudioSystem::Destroy(EcsSystems&) {
    for (const Entity player : World().Filter<PlayerAnimationValuesComponent, PlayerReferencesComponent>()) {
        StopRidingLoop(player);
    }
}

// Creating the loop may yield nothing; then no child is recorded and StopRidingLoop has nothing to
// stop.
void BoardAudioSystem::StartRidingLoop(Entity player) {
    if (const auto loop = AudioDataAssetExtensions::TryCreateUpdateComponent(_boards.GetBoardAudio(Sound::Riding),
                                                                             _parameters, false)) {
        _loops.AddChild(player, *loop);
    }
}

// Stops are requested per recorded loop, so a call without a running loop does nothing, which lets
// Destroy call this whatever the board's state.
void BoardAudioSystem::StopRidingLoop(Entity player) {
    for (const Entity loop : _loops.ChildrenOf(player)) {
        AudioDataAssetExtensions::TryCreateStopComponent(_boards.GetBoardAudio(Sound::Riding),
                                                         AudioStopMode::AllowFadeOut);
        _loops.RemoveChild(player, loop);
        World().Del<AudioUpdateComponent>(loop);
    }
}

// The movements can overlap, such as a lane change during a jump, and the strongest curve value
// wins instead of a sum. Starting from 0 means that no movement gives 0 and a negative curve value
// is never returned.
float BoardAudioSystem::GetMovementValue(Entity player) const {
    float value = 0;
    const auto raise = [&](SoundCurve curve, float progress) {
        value = std::max(value, _boards.EvaluateAudioCurve(curve, progress));
    };
    if (const auto* jump = World().Find<Jumping>(player)) {
        const float rise = World().Get<PlayerAnimationValuesComponent>(player).Velocity.y / jump->InitialVelocity;
        // With an initial velocity of 10, a speed of 10 gives progress 0, 5 gives 0.5 and the top
        // of the jump gives 1; the clamp holds it at 1 on the way down.
        raise(SoundCurve::Jump, 1 - Clamp01(rise));
    }
    if (const auto* arc = World().Find<Curving>(player)) {
        raise(SoundCurve::FixedJump, arc->Progress);
    }
    if (const auto* lane = World().Find<PlayerLaneComponent>(player); lane && lane->IsMoving) {
        raise(SoundCurve::Move, lane->Progress);
    }
    if (const auto* stomp = World().Find<Stomping>(player)) {
        raise(SoundCurve::Stomp, stomp->Duration / stomp->TotalDuration);
    }
    return value;
}

float BoardAudioSystem::GetStumbleValue(Entity player) const {
    const auto* stumble = World().Find<Stumbling>(player);
    return stumble ? _boards.EvaluateAudioCurve(SoundCurve::Stumble, stumble->Duration / stumble->TotalDuration) : 0;
}

float BoardAudioSystem::GetWaterValue(Entity player) const {
    const auto* water = World().Find<PlayerWaterComponent>(player);
    // The curve is read at the grounded time itself, not at a share of a total as for a stumble or
    // stomp.
    return water ? _boards.EvaluateAudioCurve(SoundCurve::Water, water->WaterGroundedTime) : 0;
}

} // namespace kestrel::run
