/*
 * Plays a game frame by frame and keeps a record of the run. The constructor hooks Watch to the
 * late update, where it notes entered chunks, new trouble and long losses of sight. Tests advance
 * the game with RunFor and then read those lists.
 */
#include "play/track/TrackRun.h"

#include "engine/base/FrameLoop.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "run/player/MovementComponents.h"
#include "run/track/generator/GeneratorHelper.h"

namespace kestrel {

using namespace run;

TrackRun::TrackRun(const SaveFolder& saves, int seed, const std::function<void()>& tune)
    : Play(Options(saves, seed), [&](startup::Game&) { tune ? tune() : void(); }),
      _watch(PerGame<FrameLoop>().On(FramePhase::LateUpdate, [this] { Watch(); })) {}

bool TrackRun::RunFor(float seconds, const std::function<bool()>& done) {
    // Death wins if both happen in one frame, and `done` isn't asked once the rider is dead.
    return Until([&] { return IsDead() || (done && done()); }, RoundToInt(seconds / FrameSeconds)) && !IsDead();
}

bool TrackRun::IsDead() const {
    return World().GetOrFallback<Dying>(World().FirstEntityWithComponent<Player>()).Died;
}

void TrackRun::Watch() {
    const auto active = State() == GameState::Run ? GeneratorHelper(World()).TryGetActiveChunk() : std::nullopt;
    if (!active) {
        return;
    }
    const std::string& name = active->Chunk.ChunkRef.Address;
    // Compared by where it begins, so the same chunk laid twice in a row counts twice.
    if (std::exchange(_chunkBegin, active->Chunk.Begin) != active->Chunk.Begin) {
        // "track/chunks/shared/Sidings" is noted as "shared/Sidings".
        Chunks.push_back(name.substr(std::string_view("track/chunks/").size()));
        Districts.insert(active->Chunk.ThemeRefs.Tag);
    }
    const Entity player = World().FirstEntityWithComponent<Player>();
    const Stumbling* stumble = World().Find<Stumbling>(player);
    const bool trouble = World().Has<Dying>(player) || (stumble && stumble->Duration < 0.1f) ||
                         Shared().Events.Count<DespawnEvent>() > 0;
    // The exchange has to come first: behind `trouble` it would be skipped in quiet frames, and
    // the flag would never clear.
    if (!std::exchange(_inTrouble, trouble) && trouble) {
        Mishaps.push_back(WhereRiderIs());
    }

    // Looked at from the rider, so that a camera inside a solid does not go unnoticed.
    constexpr float Glance = 0.5f;
    const Camera* camera = Camera::Main();
    const Position& feet = World().GetOrFallback<Position>(player);
    const Vec3 chest{feet.X, feet.Y + 1, feet.Z};
    const Vec3 toEye = camera ? camera->Object().Position() - chest : Vec3{0};
    const bool hidden = camera && !World().Has<Dying>(player) &&
                        PerGame<Physics>().Raycast(chest, glm::normalize(toEye), glm::length(toEye),
                                                   LayerMask::Of(Layers::Obstacle, Layers::Ground, Layers::Ramp));
    const float before = std::exchange(_hiddenSeconds, hidden ? _hiddenSeconds + PerGame<FrameTime>().Delta : 0);
    // True only in the frame that crosses the limit, so one long spell gives one entry.
    if (before <= Glance && _hiddenSeconds > Glance) {
        Hidden.push_back(WhereRiderIs());
    }
}

std::string TrackRun::WhereRiderIs() const {
    const Position& feet = World().GetOrFallback<Position>(World().FirstEntityWithComponent<Player>());
    // At 130 in a chunk that begins at 120, z reads 10.0. Watch adds the chunk first, so the list
    // isn't empty here.
    return fmt::format("{} at {:.1f} {:.1f} {:.1f}", Chunks.back(), feet.X, feet.Y, feet.Z - _chunkBegin);
}

} // namespace kestrel
