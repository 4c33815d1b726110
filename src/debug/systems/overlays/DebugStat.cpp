/*
 * Writes pieces of the game's state as rich text, each renderer appending to the string it is
 * given. FlaggedRenderers ties flags to renderers, so that a set of flags can select what is
 * shown, and All gives the set with every described flag. The renderers share one signature and
 * look up their entities afresh at each call, so they hold no state between frames. RenderStatic
 * and RenderStaticField wrap fixed text in that same signature.
 */
#include "debug/systems/overlays/DebugStat.h"

#include "engine/base/Runtime.h"
#include "engine/render/QualitySettings.h"
#include "profile/PlayerProfile.h"
#include "run/flow/GameIntent.h"
#include "run/flow/SharedData.h"
#include "run/player/Lanes.h"
#include "run/player/MovementComponents.h"
#include "run/track/generator/GeneratorComponents.h"
#include "run/track/leveldata/BaseLevelData.h"
#include "run/track/scheduling/IScheduler.h"

#include <fmt/format.h>

namespace kestrel::debug {

using namespace run;

namespace {

/// NoEntity without a rider.
Entity PlayerOf(EcsWorld& world) {
    return world.FirstEntityWithComponent<Player>();
}

// Tests only whether the component is present; its contents are not read.
template <class T>
const char* YesOrDash(EcsWorld& world, Entity player) {
    return world.Has<T>(player) ? "yes" : "-";
}

const char* ReadyOrDash(bool ready) {
    return ready ? "ready" : "-";
}

} // namespace

// Joins the enumerators by reflection, so flags of 1, 2 and 4 would give 7. A new flag is included
// as soon as it is in the enum's description.
DebugStat::ID DebugStat::All() {
    int all = 0;
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<ID>>(
        [&](auto described) { all |= static_cast<int>(described.value); });
    return static_cast<ID>(all);
}

// A new flag needs a row here to be drawn. RenderQualityLevel has no row, so this table does not
// lead to it.
std::vector<DebugStat::Renderer> DebugStat::FlaggedRenderers() {
    return {{ID::Time, RenderTime},
            {ID::Speed, RenderPlayerSpeed},
            {ID::Position, RenderPlayerPosition},
            {ID::Movement, RenderPlayerMovement},
            {ID::Chunk, RenderCurrentChunk},
            {ID::TutorialStep, RenderTutorialStep},
            {ID::PickupStats, RenderPickupStats},
            {ID::Score, RenderScore},
            {ID::GameIntent, RenderGameIntent},
            {ID::Scheduler, RenderScheduler}};
}

void DebugStat::RenderTime(EcsWorld&, const SharedData& shared, std::string& text) {
    text += fmt::format("time: <color=white>{:.1f}</color>", shared.Run.Time);
}

// Without a rider nothing is appended, not even the label. A rider that lacks the component still
// gets a line, filled from the fallback value.
void DebugStat::RenderPlayerSpeed(EcsWorld& world, const SharedData&, std::string& text) {
    const Entity player = PlayerOf(world);
    if (player == NoEntity) {
        return;
    }
    const Speed& speed = world.GetOrFallback<Speed>(player);
    text += fmt::format("speed: <color=white>{:.1f} (~{:.1f})</color>", speed.Actual, speed.Normalized);
}

void DebugStat::RenderPlayerPosition(EcsWorld& world, const SharedData&, std::string& text) {
    const Entity player = PlayerOf(world);
    if (player == NoEntity) {
        return;
    }
    const Position& position = world.GetOrFallback<Position>(player);
    text += fmt::format("position: <color=white>{:.1f}, {:.1f}, {:.1f}</color>", position.X, position.Y, position.Z);
}

// The lane and the character are looked up separately, and either may be missing while the rider
// exists. The remaining lines each report whether a movement component is on the rider at this
// moment, so several can read "yes" together.
void DebugStat::RenderPlayerMovement(EcsWorld& world, const SharedData&, std::string& text) {
    const Entity player = PlayerOf(world);
    if (player == NoEntity) {
        return;
    }
    const PlayerLaneComponent* lane = world.Find<PlayerLaneComponent>(player);
    const Character* character = world.Find<Character>(player);
    std::string direction = "-";
    // A dash stands for both a missing lane component and no direction; any direction other than
    // None and Left reads as "Right".
    if (lane && lane->Direction != Lanes::Direction::None) {
        direction = lane->Direction == Lanes::Direction::Left ? "Left" : "Right";
    }
    text += "movement:\n<indent=2%><size=70%>";
    text += fmt::format("direction: <color=white>{}</color>\n", direction);
    // "no" covers a rider without a character component as well as one in the air.
    text += fmt::format("grounded: <color=white>{}</color>\n", character && character->IsGrounded ? "yes" : "no");
    text += fmt::format("jumping: <color=white>{}</color>\n", YesOrDash<Jumping>(world, player));
    text += fmt::format("diving: <color=white>{}</color>\n", YesOrDash<Diving>(world, player));
    text += fmt::format("rolling: <color=white>{}</color>\n", YesOrDash<Rolling>(world, player));
    text += fmt::format("stomping: <color=white>{}</color>\n", YesOrDash<Stomping>(world, player));
    text += fmt::format("curving: <color=white>{}</color>\n", YesOrDash<Curving>(world, player));
    text += fmt::format("stumbling: <color=white>{}</color>\n", YesOrDash<Stumbling>(world, player));
    text += fmt::format("dying: <color=white>{}</color>\n", YesOrDash<Dying>(world, player));
    text += fmt::format("rewinding: <color=white>{}</color>", YesOrDash<Rewinding>(world, player));
    text += "</size></indent>";
}

// The scheduler writes its own text. Nothing is added while there is no generator or its scheduler
// is not set.
void DebugStat::RenderScheduler(EcsWorld& world, const SharedData&, std::string& text) {
    const Generator* generator = world.Find<Generator>(world.FirstEntityWithComponent<Generator>());
    if (generator && generator->Scheduler) {
        generator->Scheduler->RenderDebug(text);
    }
}

void DebugStat::RenderCurrentChunk(EcsWorld& world, const SharedData&, std::string& text) {
    const Entity chunk = world.FirstEntityWithComponent<ChunkActive>();
    if (chunk == NoEntity) {
        return;
    }
    const ChunkLoaded* loaded = world.Find<ChunkLoaded>(chunk);
    // An active chunk may not have its loaded object yet; dots stand in for the name until it
    // does.
    const std::string name = loaded && loaded->Chunk ? loaded->Chunk->Object().Name() : "...";
    text += fmt::format("chunk: <size=80%><color=white>{}</color></size>", name);
}

void DebugStat::RenderQualityLevel(EcsWorld&, const SharedData&, std::string& text) {
    const auto& quality = PerGame<engine::QualitySettings>();
    const auto& names = quality.Names();
    // The cast lets one comparison cover both ends: a negative level turns into a huge index,
    // fails the test and prints an empty name.
    const auto level = static_cast<std::size_t>(quality.Level());
    text += fmt::format("quality: <color=white>{}</color>", level < names.size() ? names[level] : "");
}

void DebugStat::RenderTutorialStep(EcsWorld&, const SharedData& shared, std::string& text) {
    // A missing profile counts as step 0. The larger of the two steps is shown, so a profile at 2
    // and a run at 4 give 4.
    const int profileStep = shared.Profile ? shared.Profile->ProgressionProfile().TutorialStep() : 0;
    text += fmt::format("tutorial step: <color=white>{}</color>", std::max<int>(profileStep, shared.Run.TutorialStep));
}

void DebugStat::RenderPickupStats(EcsWorld&, const SharedData& shared, std::string& text) {
    const RunData& run = shared.Run;
    // The placeholders are filled by position, so the seven arguments must stay in the order of
    // their labels.
    text += fmt::format(" Coin bags: <color=white>{}</color>\n Magnets: <color=white>{}</color>\n Coin doublers: "
                        "<color=white>{}</color>\n Board tokens: <color=white>{}</color>\n Stompables: "
                        "<color=white>{}</color>\n Keys: <color=white>{}</color>\n Secret stars: "
                        "<color=white>{}</color>\n ",
                        run.CoinBags, run.Magnets, run.CoinDoublers, run.BoardTokens, run.Stompables, run.Keys,
                        run.SecretStars);
}

// Ends with its own line break, unlike the single-line figures such as RenderTime.
void DebugStat::RenderScore(EcsWorld&, const SharedData& shared, std::string& text) {
    text += fmt::format("Global run bonus: <color=white>{}</color>\n", shared.Run.GlobalBonusScore);
}

void DebugStat::RenderGameIntent(EcsWorld& world, const SharedData&, std::string& text) {
    const GameIntent* found = world.Find<GameIntent>(world.FirstEntityWithComponent<GameIntent>());
    // Without an intent in the world a default one is shown, so the block keeps its shape instead
    // of vanishing.
    const GameIntent intent = found ? *found : GameIntent();
    text += "intent:\n<indent=2%><size=80%>";
    text += fmt::format("mode: <color=white>{}</color>\n", EnumName(intent.Mode));
    // The trial line appears only in this mode, with "none" for an empty id.
    if (intent.Mode == GameMode::TrialRun) {
        text += fmt::format("trial: <color=white>{}</color>\n", intent.Trials.Id.empty() ? "none" : intent.Trials.Id);
    }
    text += fmt::format("rider: <color=white>{}</color>\n", intent.Rider.ToString());
    text += "state:\n<indent=4%>";
    text += fmt::format("rider:\t<color=white>{}</color>\n", ReadyOrDash(intent.State.RiderReady));
    text += fmt::format("scheduler:\t<color=white>{}</color>\n", ReadyOrDash(intent.State.SchedulerReady));
    text += fmt::format("level:\t<color=white>{}</color>\n", ReadyOrDash(intent.State.LevelReady));
    // Closes the inner indent, the size and the outer indent in the reverse of the order they were
    // opened; an unclosed one would carry over into whatever is appended next.
    text += "</indent></size></indent>";
}

// The text is moved into the returned function, which therefore owns it and can be called any
// number of times after the caller's string is gone.
DebugStat::RenderFunction DebugStat::RenderStatic(std::string value) {
    return [value = std::move(value)](EcsWorld&, const SharedData&, std::string& text) { text += value; };
}

// Formats once, when the function is made, so the two views need to be valid only during this
// call. A value that changes later is not picked up.
DebugStat::RenderFunction DebugStat::RenderStaticField(std::string_view name, std::string_view value) {
    return RenderStatic(fmt::format("{}: <color=white>{}</color>", name, value));
}

} // namespace kestrel::debug
