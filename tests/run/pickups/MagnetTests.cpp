/*
 * Follows a magnet from its activation to the coins that it brings in, then checks the shapes that
 * decide what is within reach. A MagnetActivateComponent on the player starts it; a coin in reach
 * is pulled in, credited and removed with its entity. The magnet tests count frames, which fit
 * quarter seconds against a duration of 10. The shape test calls the geometry directly and needs
 * no world.
 */
#include "run/SystemsFixture.h"
#include "run/perks/PerkComponents.h"
#include "run/perks/PerkSystems.h"
#include "run/pickups/MagnetComponents.h"
#include "run/pickups/MagnetSystems.h"
#include "run/pickups/PickupComponents.h"
#include "run/pickups/PickupConfigs.h"
#include "run/pickups/PickupEvents.h"
#include "run/pickups/PickupSystems.h"
#include "run/pickups/PowerUpComponents.h"
#include "run/triggers/TriggerComponents.h"
#include "run/triggers/TriggerSystems.h"

namespace kestrel::run {
namespace {

using std::make_shared;

class MagnetTest : public SystemsFixture {
protected:
    MagnetTest() {
        _world.Add<PlayerAnimationValuesComponent>(_player);
        _world.Add<PlayerMagnetComponent>(_player);
        Start(make_shared<TriggerDestroySystem>(),
              make_shared<MagnetConfigInitSystem>(make_shared<MagnetPickupConfig>()),
              make_shared<MagnetArrivalSystem>(), make_shared<CoinsPickupSystem>(),
              make_shared<PickupForPowerUpsPerksSystem>(), make_shared<MagnetProcessSystem>(),
              make_shared<PickUpTrackingSystem>());
    }

    /// Without a collider, so that only the pull can collect it.
    Entity CoinAt(float z, int worth, MagnetSourceFlags source = MagnetSourceFlags::Magnet) {
        const Ref<SceneObject> object = SceneObject::Create("Coin");
        object->SetPosition({0, 0, z});
        const Entity coin = _world.NewEntity();
        _world.Add(coin, TriggerComponent{object});
        _world.Add(coin, CoinPickupComponent{worth});
        _world.Add<DestroyTriggerComponent>(coin);
        // The trigger object is a child of the coin's object, so it moves along when the coin is
        // pulled.
        _world.Add(coin, MagnetizableComponent{.Speed = 10,
                                               .ColliderTransform = SceneObject::Create("Trigger", object),
                                               .AttractedTo = source});
        return coin;
    }
};

TEST_F(MagnetTest, WhatItCatchesIsCountedOnceEvenAfterItHasRunOut) {
    _world.Add<MagnetActivateComponent>(_player);
    // 39 frames leave a quarter second of the 10. The coins are worth 1, 10 and 100, so the total
    // tells which of them were caught.
    Frames(39);
    const Entity caught = CoinAt(12, 1);
    // The reach ends between 12 and 12.1. The third coin is much closer but answers to another
    // source.
    CoinAt(12.1f, 10);
    CoinAt(3, 100, MagnetSourceFlags::BouncyShield);
    // The magnet runs out within these two frames, and the coin it has already caught still
    // arrives during the ten that follow.
    Frames(2);
    EXPECT_FALSE(_world.Get<PlayerAnimationValuesComponent>(_player).HoldingItem);
    EXPECT_FALSE(_shared.Events.Last<AttachItemEvent>().value().Attach);

    Frames(10);
    EXPECT_EQ(_shared.Run.AnalyticsPickedUpItems["coin"], 1);
    EXPECT_FALSE(_world.IsAlive(caught));
}

TEST_F(MagnetTest, OneCollectedAtADeathActsOnceAndItsTimeStandsStill) {
    // One power-up is enough for a gift here, so a magnet handled again in each of the five frames
    // would show up as more than one request.
    _world.Add(_player, PickupForPowerUpsPerksComponent{{{DataTags::RiderPerks::Ids_CoinSackForPowerUps, 1}}});
    _world.Add<MagnetActivateComponent>(_player);
    _world.Add<Dying>(_player);
    Frames(5);
    EXPECT_EQ(_world.Filter<MagnetizedPowerUpSpawnComponent>().Count(), 1);
    EXPECT_EQ(_shared.Run.AnalyticsPickedUpItems["magnet"], 1);
    // Still the full duration after five frames, because Dying stops the countdown.
    EXPECT_EQ(_world.Get<PlayerMagnetComponent>(_player).DurationLeft, 10);

    _world.Del<Dying>(_player);
    _world.Add<Reviving>(_player);
    Frame();
    EXPECT_TRUE(_shared.Events.Last<AttachItemEvent>().value().Attach);
}

TEST(MagnetShapes, HoldTheirEdgesAndLanes) {
    MagnetizeShapeTriangleCone triangle;
    triangle.B = {8, 0};
    // Corners are given as distance ahead, then height. The slanted edge runs from 8 ahead to 4
    // down, so at 4 ahead it lies 2 down: a point on it is inside, and one 3 down is outside.
    triangle.C = {0, -4};
    MagnetizeShapeCone cone;
    // The angle is the full opening, 45 degrees to either side of straight down. 3 ahead at 4 down
    // is about 37 degrees and inside; 3 ahead at 2 down is about 56 and outside.
    cone.Angle = 90;
    cone.Height = 5;
    const struct {
        const IMagnetizeShape& Shape;
        Vec3 Offset;
        bool Inside;
    } cases[] = {
        {triangle, {0, -1, 2}, true},     {triangle, {0, 0, 8}, true},  {triangle, {0, -2, 4}, true},
        {triangle, {0, -3, 4}, false},    {triangle, {0, 1, 2}, false}, {triangle, {0, -1, -1}, false},
        {triangle, {0.6f, -1, 2}, false}, {cone, {0, -4, 3}, true},     {cone, {0, -2, 3}, false},
        {cone, {0, -6, 0}, false},        {cone, {1, -4, 0}, false},
    };
    // Kept away from the origin, so that a shape that ignored the magnet's own position would
    // fail.
    const Vec3 magnet(3, 2, 100);
    for (const auto& [shape, offset, inside] : cases) {
        EXPECT_EQ(shape.IsMagnetized(magnet, magnet + offset), inside) << ToJson(offset).Text();
    }
}

} // namespace
} // namespace kestrel::run
