/*
 * Registers pickup, board and perk types for content, and defines the providers that need more
 * than MonoProvider's own Convert. Each of the four overrides Convert to settle the component's
 * first state from what surrounds the object: a running coin doubler, a parent provider, the jump
 * curve, or the graphics of a reused cache. Components without such a need are registered as bare
 * MonoProvider instances under a string name.
 */
#include "run/pickups/PickupTypes.h"

#include "core/scene/MonoProvider.h"
#include "economy/boards/BoardsConfig.h"
#include "economy/perks/PerkReferenceConfig.h"
#include "engine/assets/TypeRegistry.h"
#include "run/audio/AudioComponents.h"
#include "run/boards/BoardReferencesConfig.h"
#include "run/effects/ArtComponents.h"
#include "run/pickups/BuriedComponents.h"
#include "run/pickups/MagnetComponents.h"
#include "run/pickups/PickupComponents.h"
#include "run/pickups/PickupConfigs.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/track/leveldata/RepeatingLevelData.h"

namespace kestrel::run {
namespace {

/// A coin placed while a doubler runs starts doubled.
class MultiplierComponentProvider final : public MonoProvider<MultiplierComponent> {
public:
    void Convert(Entity entity, EcsWorld& world) override {
        // The provider's Value is not read: a coin starts at 1 whatever its last life left, and
        // the reference lets the branch below raise it in place.
        int& multiplier = world.Replace(entity, MultiplierComponent{1}).Multiplier;
        // CoinDoublableComponent has to be on the entity already, since without it the coin stays
        // at 1. Starting at 2 matches the later halving in CoinDoublerProcessSystem, which brings
        // 2 back to 1.
        auto* coin = world.Find<CoinDoublableComponent>(entity);
        if (coin != nullptr && !world.Filter<PlayerCoinDoublerComponent>().Empty()) {
            coin->Show(true);
            multiplier = 2;
        }
    }
};

/// The chunk that places a star says, with a provider above it, which star it is.
class SecretStarComponentProvider final : public MonoProvider<SecretStarComponent> {
public:
    void Convert(Entity entity, EcsWorld& world) override {
        // The provider's own Value is the fallback when no parent provider is found.
        const auto parent = ParentProvider<SecretStarComponentProvider>();
        world.Replace(entity, parent ? parent->Value : Value);
    }
};

/// A pickup on the arc of a jump is not on the ground.
class GroundedComponentProvider final : public MonoProvider<GroundedComponent> {
public:
    void Convert(Entity entity, EcsWorld& world) override {
        const auto pickup = Object().GetComponent<CurvePickupData>();
        // Without CurvePickupData the pickup counts as grounded; with it, only when it is not in a
        // curve.
        world.Replace(entity, GroundedComponent{!pickup || !pickup->IsInCurve()});
    }
};

/// A cache out of the pool may have been opened in its last life.
class BuriedItemComponentProvider final : public MonoProvider<BuriedItemComponent> {
public:
    void Convert(Entity entity, EcsWorld& world) override {
        Value.Graphics->SetActive(true);
        MonoProvider::Convert(entity, world);
    }
};

} // namespace

void RegisterPickupTypes(TypeRegistry& types) {
    types.Add<PickupSpawnConfig, SecretStarPickUpConfig, SecretStarConfig, CoinDoublerConfig, CoinSackPickupConfig,
              MagnetPickupConfig, MagnetizedPowerUpSpawnConfig, BouncyShieldPickupConfig, BuriedPatch>();
    types.Add<economy::BoardsConfig, economy::PerkReferenceConfig, BoardReferencesConfig, BoardController,
              BoardTrailsController>();

    types.Add<BuriedItemComponentProvider, MultiplierComponentProvider, SecretStarComponentProvider,
              GroundedComponentProvider>();
    // These names are given as strings, so renaming a component does not change them;
    // BouncyShieldPickup, for one, goes under a name that does not follow its type.
    types.AddAs<MonoProvider<BatteryPickupComponent>>("BatteryPickupComponentProvider");
    types.AddAs<MonoProvider<BoardChargePickupComponent>>("BoardChargePickupComponentProvider");
    types.AddAs<MonoProvider<BouncedTimesComponent>>("BouncedTimesComponentProvider");
    types.AddAs<MonoProvider<BouncyShieldPickup>>("BouncyShieldComponentProvider");
    types.AddAs<MonoProvider<CoinDoublableComponent>>("CoinDoublableComponentProvider");
    types.AddAs<MonoProvider<CoinDoublerComponent>>("CoinDoublerComponentProvider");
    types.AddAs<MonoProvider<CoinPickupComponent>>("CoinPickupComponentProvider");
    types.AddAs<MonoProvider<CoinSackPickupComponent>>("CoinSackPickupComponentProvider");
    types.AddAs<MonoProvider<KeyPickupComponent>>("KeyPickupComponentProvider");
    types.AddAs<MonoProvider<MagnetComponent>>("MagnetComponentProvider");
    types.AddAs<MonoProvider<MagnetizableComponent>>("MagnetizableComponentProvider");
}

} // namespace kestrel::run
