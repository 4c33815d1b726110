#include "drive/DriverStatus.h"

#include "engine/base/TypeName.h"
#include "gamedata/DataTags.h"
#include "run/boards/BoardComponents.h"
#include "run/flow/GameSystems.h"
#include "run/pickups/MagnetComponents.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/player/MovementComponents.h"
#include "run/track/generator/GeneratorHelper.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UIView.h"

namespace kestrel::drive {

std::optional<RiderStatus> RiderStatus::Of(const run::GameSystems& systems) {
    EcsWorld& world = systems.Worlds.Default();
    const Entity player = world.FirstEntityWithComponent<run::Player>();
    const auto* position = world.Find<run::Position>(player);
    if (!position) {
        return std::nullopt;
    }
    const auto* speed = world.Find<run::Speed>(player);
    const auto* ride = world.Find<run::BoardRideComponent>(player);
    const auto* charge = world.Find<run::BoardChargeComponent>(player);
    RiderStatus status{position->X,
                       position->Y,
                       position->Z,
                       speed ? speed->Actual : 0,
                       systems.Shared->Run.Score,
                       systems.Shared->Run.Coins,
                       world.Has<run::Dying>(player),
                       ride && ride->IsRiding()};
    for (const auto& [active, name] : {std::pair(world.Has<run::PlayerMagnetComponent>(player), "Magnet"),
                                       {world.Has<run::PlayerCoinDoublerComponent>(player), "CoinDoubler"},
                                       {world.Has<run::PlayerBouncyShield>(player), "BouncyShield"},
                                       {charge && charge->HasBattery, "Battery"}}) {
        if (active) {
            status.Powerups.emplace_back(name);
        }
    }
    const run::GeneratorHelper track(world);
    if (const DataTag district = track.ActiveChunkDistrict(); district != DataTag::None) {
        const std::string name = DataTags::NameOf(district);
        status.District = name.substr(name.find('.') + 1);
    }
    status.Chunk = track.ActiveChunkName().value_or("");
    return status;
}

std::vector<std::string> ShownScreens() {
    std::vector<std::string> names;
    for (const Ref<ui::UIScreen>& screen : ui::UIViews::ShownScreens()) {
        names.push_back(TypeName(*screen->Type().Class));
    }
    return names;
}

} // namespace kestrel::drive
