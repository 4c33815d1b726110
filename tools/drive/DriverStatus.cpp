/*
 * Reads the live game and turns it into plain values for a report: the rider's figures, the names
 * of the shown screens, and whether a logged error is one to expect without the online services.
 * RiderStatus::Of gathers its values from the ECS world and from the run state shared by the game
 * systems. ShownScreens needs no rider and works from the entry point and the UI instead. The
 * results are copies, so they do not follow the game into later frames.
 */
#include "drive/DriverStatus.h"

#include "core/container/DiContainer.h"
#include "engine/base/TypeName.h"
#include "gamedata/DataTags.h"
#include "run/boards/BoardComponents.h"
#include "run/character/CharacterComponents.h"
#include "run/flow/GameSystems.h"
#include "run/pickups/PowerUps.h"
#include "run/player/MovementComponents.h"
#include "run/track/generator/GeneratorHelper.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UITransition.h"
#include "ui/library/UIView.h"

namespace kestrel::drive {
namespace {

/// The rider is simulated only during a run; before and after it, he is where his object stands.
Vec3 PositionOf(EcsWorld& world, Entity player) {
    if (const auto* position = world.Find<run::Position>(player)) {
        return *position;
    }
    // A rider without a Position is placed by his transform; if that is missing too, the origin is
    // returned.
    const auto* references = world.Find<run::PlayerReferencesComponent>(player);
    return references && references->Transform ? references->Transform->Position() : Vec3();
}

} // namespace

// Tag and text must both match in full; a text that merely begins like an expected one is not
// accepted.
bool IsExpectedWithoutServices(std::string_view tag, std::string_view text) {
    return std::ranges::any_of(ErrorsWithoutServices, [&](const ExpectedError& expected) {
        return expected.Tag == tag && expected.Text == text;
    });
}

bool IsExpectedWithoutServices(std::string_view line) {
    constexpr std::string_view Label = "error: [";
    // For `error: [ads] UserId cannot be empty or null`, tagEnd is 11, so the tag is the 3
    // characters from 8 on and the text starts at 13. The label holds no closing bracket, so in a
    // line that starts with it tagEnd is at least 8 and the length below cannot wrap.
    const std::size_t tagEnd = line.find("] ");
    if (!line.starts_with(Label) || tagEnd == std::string_view::npos) {
        return false;
    }
    return IsExpectedWithoutServices(line.substr(Label.size(), tagEnd - Label.size()), line.substr(tagEnd + 2));
}

std::optional<RiderStatus> RiderStatus::Of(const run::GameSystems& systems) {
    EcsWorld& world = systems.Worlds.Default();
    const Entity player = world.FirstEntityWithComponent<run::Player>();
    if (player == NoEntity) {
        return std::nullopt;
    }
    const Vec3 position = PositionOf(world, player);
    const auto* speed = world.Find<run::Speed>(player);
    const auto* ride = world.Find<run::BoardRideComponent>(player);
    RiderStatus status{position.x,
                       position.y,
                       position.z,
                       speed ? speed->Actual : 0,
                       systems.Shared->Run.Score,
                       systems.Shared->Run.Coins,
                       world.Has<run::Dying>(player),
                       ride && ride->IsRiding()};
    for (const run::PowerUp& powerUp : run::PowerUps()) {
        if (powerUp.Held(world, player)) {
            status.Powerups.emplace_back(powerUp.Name);
        }
    }
    const run::GeneratorHelper track(world);
    if (const DataTag district = track.ActiveChunkDistrict(); district != DataTag::None) {
        const std::string name = DataTags::NameOf(district);
        // Keeps what follows the first dot, so `A.B` gives `B`. Without a dot, find returns npos,
        // and adding 1 wraps to 0, which keeps the whole name.
        status.District = name.substr(name.find('.') + 1);
    }
    status.Chunk = track.ActiveChunkName().value_or("");
    return status;
}

std::vector<std::string> ShownScreens(const startup::Entrypoint& entry) {
    // The wipe stays active once it has been loaded, also while nothing of it can be seen.
    const bool wiping = entry.State() != startup::EntryPointState::Initialized ||
                        entry.Container().Get<ui::UITransition>().State() != ui::UITransition::TransitionState::Hidden;
    std::vector<std::string> names;
    for (const Ref<ui::UIScreen>& screen : ui::UIViews::ShownScreens()) {
        if (wiping || !screen.As<ui::UITransition::ITransitionScreen>()) {
            names.push_back(TypeName(*screen->Type().Class));
        }
    }
    return names;
}

} // namespace kestrel::drive
