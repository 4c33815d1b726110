/*
 * Drives a character controller and physics queries against boxes and ramps, and checks where the
 * body ends, what it hit and which colliders are found. The fixture builds the scene relative to
 * an origin that the test parameter moves along z, and Feet takes that origin off again, so one
 * set of expected numbers serves both places. Moves and queries are called directly, without
 * stepping the game in between. Hits reach the tests through blows, which the fixture's handler
 * fills while Move runs.
 */
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "support/TestRuntime.h"

namespace kestrel::engine {
namespace {

using testing::ElementsAre;

// The gap that the body keeps from what it rests on or runs against: on a floor at height 0 its
// feet stand at 0.08.
constexpr float Skin = 0.08f;
// The distance from the body's axis to a wall that stops it: radius 0.3 plus the skin, 0.38. It
// has to follow the radius that the fixture gives the controller.
constexpr float Standoff = 0.3f + Skin;
/// One fixed step at top speed, pressed onto the ground.
constexpr Vec3 Stride{0, -1.0f / 120, 36.0f / 120};

/// The parameter is how far down the track the scene is built.
class PhysicsTest : public testing::TestWithParam<float> {
protected:
    // Hits on ground are left out by their normal. A floor has y 1 and the ramp, which rises 4.2
    // over 10, about 0.92, so what lands in blows are walls and other steep sides.
    PhysicsTest() {
        body->SetPosition(origin + Vec3(0, Skin, 1));
        controller->OnHit.Add([this](const ControllerColliderHit& hit) {
            if (hit.Normal.y < 0.3f) {
                blows.push_back(hit);
            }
        });
    }

    // The object stands at the box's lowest corner and the shape's centre is half its size away.
    // Moving the object therefore moves that corner: a block made from z 40 has its near face at
    // the object's z.
    template <class Shape = BoxCollider>
    Ref<Shape> Block(Vec3 min, Vec3 max) {
        const auto object = SceneObject::Create("Block");
        object->SetPosition(origin + min);
        return object->AddComponent<Shape>([&](Shape& shape) {
            shape.Size = max - min;
            shape.Center = shape.Size / 2.0f;
        });
    }
    // The pieces are 30 long and abut, with their tops at height 0, so a run over more than one
    // crosses seams at 30, 60 and so on.
    void Floor(int pieces) {
        for (int piece = 0; piece < pieces; ++piece) {
            Block({-6, -1, 30.0f * piece}, {6, 0, 30.0f * (piece + 1)});
        }
    }
    // The object's position is the body's lowest point, because the controller's centre is half
    // its height above it (0.675 of 1.35).
    [[nodiscard]] Vec3 Feet() const { return body->Position() - origin; }
    void Run(int steps, Vec3 stride = Stride) {
        for (int step = 0; step < steps; ++step) {
            controller->Move(stride);
        }
    }

    // Members are made in this order: the game comes before what is looked up or created in it,
    // and the body before the controller that is added to it. They are destroyed the other way
    // round.
    TestRuntime runtime;
    Physics& physics = PerGame<Physics>();
    const Vec3 origin{0, 0, GetParam()};
    Ref<SceneObject> body = SceneObject::Create("Body");
    Ref<CharacterController> controller = body->AddComponent<CharacterController>([](CharacterController& made) {
        made.Radius = 0.3f;
        made.Height = 1.35f;
        made.Center = {0, 0.675f, 0};
        made.SlopeLimit = 70;
    });
    std::vector<ControllerColliderHit> blows;
};

// At 50,000 neighbouring floats lie 1/256, about 0.0039, apart, which is why tolerances along z
// are near 0.004 or wider. The parameter becomes part of the test's name, where GoogleTest takes
// no dot, so values should be whole.
INSTANTIATE_TEST_SUITE_P(NearAndFar, PhysicsTest, testing::Values(0.0f, 50'000.0f),
                         [](const auto& test) { return fmt::format("At{}", test.param); });

TEST_P(PhysicsTest, SeamsRampsAndKerbsNeitherSlowNorDeflect) {
    Floor(4);
    Block({-1, 0, 40}, {1, 0.25f, 42});
    Block<RampCollider>({-1.3f, 0, 60}, {1.3f, 4.2f, 70});
    Block({-1.3f, 0, 70}, {1.3f, 4.2f, 85});
    Block({-1.3f, 0, 85}, {1.3f, 4.2f, 100});
    body->SetPosition(origin + Vec3(0.4f, Skin, 1));

    // The assertions in the loop also end it: a body that sticks fails the first one and leaves
    // the test instead of looping for ever.
    while (Feet().z < 95) {
        const float before = Feet().z;
        controller->Move(Stride);
        ASSERT_NEAR(Feet().z - before, Stride.z, 0.004f) << before;
        // Beyond the kerb's end at 42 the body sinks 1/120 a step from a height of 0.25. That
        // takes 30 steps, or 9 units of running, so it lands near 51.
        ASSERT_TRUE(controller->IsGrounded() || (Feet().z > 42 && Feet().z < 55)) << before;
    }
    EXPECT_EQ(Feet().x, 0.4f);
    EXPECT_NEAR(Feet().y, 4.2f + Skin, 1e-3f);
    EXPECT_TRUE(blows.empty());
}

TEST_P(PhysicsTest, NothingIsTooThinForTheLongestMove) {
    Block({-6, -0.01f, 0}, {6, 0, 30});
    const auto wall = Block({-1.3f, 0, 10}, {1.3f, 4, 10.01f});
    body->SetPosition(origin + Vec3(0, 20, 1));

    // One move of 50 downwards from a height of 20 against a floor 0.01 thick: looking only at the
    // end position would miss it.
    controller->Move({0, -50, 0});
    EXPECT_TRUE(controller->IsGrounded());
    controller->Move({0, -0.25f, 20});

    EXPECT_NEAR(Feet().y, Skin, 1e-3f);
    EXPECT_NEAR(Feet().z, 10 - Standoff, 0.005f);
    // The move also presses on the floor, but that hit's normal points up and the handler drops
    // it.
    ASSERT_EQ(blows.size(), 1u);
    EXPECT_EQ(blows[0].Collider, wall.Get());
    EXPECT_NEAR(blows[0].Normal.z, -1, 1e-4f);
}

TEST_P(PhysicsTest, ScrapingAlongCarsMeetsOnlyTheirSides) {
    Floor(2);
    for (const float z : {0.0f, 15.0f, 30.0f}) {
        Block({1.7f, 0, z}, {4.3f, 4.2f, z + 15});
    }
    // 140 strides of 0.3 lead from z 1 to 43. The drift of 0.2 a step reaches the cars' sides
    // within seven steps, and from there the body slides over their seams at 15 and 30, where a
    // hit on an end face would show as a normal along z.
    Run(140, Stride + Vec3(0.2f, 0, 0));

    EXPECT_NEAR(Feet().x, 1.7f - Standoff, 1e-3f);
    EXPECT_NEAR(Feet().z, 43, 0.3f);
    ASSERT_FALSE(blows.empty());
    for (const ControllerColliderHit& blow : blows) {
        EXPECT_LT(blow.Normal.x, -0.99f);
    }
}

TEST_P(PhysicsTest, AnOuterCornerDeflectsAndAnInnerOneHolds) {
    Floor(1);
    // The body comes along x 0 with a radius of 0.3, so it catches this corner by 0.05 and has to
    // slip left to -0.13. The second block then closes the way at 15, and the slight push to the
    // right holds the body in the angle.
    Block({0.25f, 0, 5}, {3, 4, 20});
    Block({-3, 0, 15}, {0.25f, 4, 20});
    Run(100, Stride + Vec3(0.001f, 0, 0));

    EXPECT_NEAR(Feet().x, 0.25f - Standoff, 1e-3f);
    EXPECT_NEAR(Feet().z, 15 - Standoff, 0.005f);
    EXPECT_NEAR(Feet().y, Skin, 1e-3f);
}

TEST_P(PhysicsTest, AnOncomingTrainIsMetHeadOnAndPushes) {
    Floor(2);
    body->SetPosition(origin + Vec3(0, Skin, 20));
    SceneObject& train = Block({-1.3f, 0, 40}, {1.3f, 4.2f, 55})->Object();
    for (int step = 0; step < 80; ++step) {
        // The train moves first, so a body already in contact finds itself overlapped at its own
        // move and must be pushed back while it still runs forward.
        train.SetPosition(train.Position() - axis::Forward * Stride.z);
        controller->Move(Stride);
        ASSERT_LE(body->Position().z, train.Position().z - Standoff + 0.005f);
    }
    EXPECT_NEAR(Feet().y, Skin, 1e-3f);
    ASSERT_FALSE(blows.empty());
    EXPECT_NEAR(blows[0].Normal.z, -1, 1e-3f);
}

TEST_P(PhysicsTest, ACarThatMovesAtEveryStepIsMetWhereItIsWithTheShapeThatItsFieldsGiveIt) {
    const auto train = SceneObject::Create("Train");
    train->SetPosition(origin);
    const auto car = Block({-1, 0, 40}, {1, 2, 50});
    // The car has to keep its place in the world when it gets its parent. Were its local position
    // kept instead, it would stand at twice the origin in the far case.
    car->Object().SetParent(train);
    std::array<Collider*, 1> buffer;
    // With the probes set 0.15 from a face, at least 0.05 is left between box and face, more than
    // a float's step at the far origin.
    const auto meets = [&](float z) { return !physics.OverlapBox(origin + Vec3(0, 1, z), Vec3(0.1f), buffer).empty(); };
    const auto front = [&] {
        // From beyond the fixture's body.
        const auto hit = physics.Raycast(origin + Vec3(0, 1, 5), axis::Forward);
        // Adds back the 5 at which the ray starts, so the result compares with the nose. A miss
        // gives 0, which no expected value here is near.
        return hit ? hit->Distance + 5 : 0;
    };
    for (int step = 1; step <= 40; ++step) {
        train->SetLocalPosition(origin - axis::Forward * (0.6f * static_cast<float>(step)));
        const float nose = 40 - 0.6f * static_cast<float>(step);
        ASSERT_TRUE(meets(nose + 0.15f)) << step;
        ASSERT_FALSE(meets(nose - 0.15f)) << "ahead of the car, at step " << step;
        ASSERT_FALSE(meets(nose + 10.15f)) << "behind the car, at step " << step;
        ASSERT_NEAR(front(), nose, 0.01f) << step;
    }
    car->Size.z = 4;
    car->Center.z = 2;
    // Size and centre were written as plain fields, so the collider is told here. The car now
    // reaches from 16 to 20.
    car->OnFieldsChanged();
    EXPECT_NEAR(front(), 16, 0.01f);
    EXPECT_FALSE(meets(20.15f));
    // A jump rather than a small step: the car must be found at 540 and no longer where it was.
    train->SetLocalPosition(origin + axis::Forward * 500.0f);
    EXPECT_TRUE(meets(540.15f));
    EXPECT_FALSE(meets(16.15f));
    EXPECT_NEAR(front(), 540, 0.01f);
}

TEST_P(PhysicsTest, ALowBarStopsOnlyATallBodyAndNeverPushesItThroughTheFloor) {
    Floor(1);
    Block({-1.3f, 1.25f, 5}, {1.3f, 4, 15});
    Run(30);
    EXPECT_LT(Feet().z, 5);

    // The centre moves with the height, so the feet stay at the object's position.
    const auto resize = [&](float height) {
        controller->Height = height;
        controller->Center.y = height / 2;
    };
    resize(0.675f);
    Run(10);
    // By now the body is under the bar, and growing puts its top at 1.43, counting the skin,
    // against the bar's 1.25. Pushing it straight down would press it into the floor.
    resize(1.35f);
    Run(10);
    EXPECT_GT(Feet().z, 10);
    EXPECT_NEAR(Feet().y, Skin, 1e-3f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_P(PhysicsTest, ABodyPlacedInsideASolidLeavesByTheNearestSide) {
    Block({-6, -5, 0}, {6, 0, 30});
    body->SetPosition(origin + Vec3(0, -0.9f, 10));
    // A move of nothing still resolves the overlap. Up is 0.9 away, while the block's other sides
    // are 5 or more from the body's axis or below it.
    controller->Move({});
    EXPECT_NEAR(Feet().y, Skin, 0.01f);
    EXPECT_NEAR(Feet().z, 10, 0.01f);
}

TEST_P(PhysicsTest, RaysRespectLayersTriggersAndWhereTheyStart) {
    const auto water = Block({-6, -3, 0}, {6, -2, 30});
    water->Object().SetLayer(Layers::Water);
    const auto ramp = Block<RampCollider>({-1, 0, 10}, {1, 4, 20});
    const auto coin = Block({-1, 6, 10}, {1, 7, 20});
    coin->IsTrigger = true;
    // Passing the options through as a pack lets Raycast's own defaults stand in for what a line
    // leaves out. The height is rounded to hundredths so that pairs can be compared exactly.
    const auto below = [&](float y, auto... options) {
        const auto hit = physics.Raycast(origin + Vec3(0, y, 15), -axis::Up, options...);
        return std::pair(hit ? hit->Collider : nullptr, hit ? std::round(hit->Point.y * 100) / 100 : 0);
    };
    using Hit = std::pair<Collider*, float>;

    EXPECT_EQ(below(9), Hit(ramp.Get(), 2));
    // Ends at 2.1, just above the ramp, which is 2 high in the middle.
    EXPECT_EQ(below(9, 6.9f), Hit(nullptr, 0));
    EXPECT_EQ(below(9, Infinity, LayerMask::All(), QueryTriggers::Collide), Hit(coin.Get(), 7));
    EXPECT_EQ(below(9, Infinity, LayerMask::Of(Layers::Water)), Hit(water.Get(), -2));
    // Starts inside the ramp, which is then not reported, so the ray goes on to the water.
    EXPECT_EQ(below(1), Hit(water.Get(), -2));
    ramp->Object().SetActive(false);
    EXPECT_EQ(below(9), Hit(water.Get(), -2));
}

TEST_P(PhysicsTest, OverlapsFollowMirroredParentsAndStopAtTheBuffer) {
    const auto parent = SceneObject::Create("Chunk");
    const auto left = Block({2, 0, 10}, {4, 2, 12});
    const auto right = Block({-4, 0, 10}, {-2, 2, 12});
    left->Object().SetParent(parent);
    std::array<Collider*, 2> buffer;
    const auto at = [&](float x) {
        const auto found = physics.OverlapCapsule(origin + Vec3(x, 0, 11), origin + Vec3(x, 1, 11), 0.3f, buffer);
        return std::vector(found.begin(), found.end());
    };
    // The capsule's radius is 0.3: from 1.75 it reaches 2.05 and touches the block at 2, from 1.65
    // it reaches 1.95 and does not.
    EXPECT_THAT(at(1.75f), ElementsAre(left.Get()));
    EXPECT_THAT(at(1.65f), ElementsAre());

    // Mirrors the child from 2 to 4 over to -4 to -2, exactly where the other block stands.
    parent->SetLocalScale({-1, 1, 1});
    EXPECT_THAT(at(-3), ElementsAre(left.Get(), right.Get()));
    EXPECT_EQ(physics.OverlapBox(origin, {9, 9, 20}, buffer).size(), 2u);
    DestroyImmediate(parent);
    EXPECT_THAT(at(-3), ElementsAre(right.Get()));
}

TEST_P(PhysicsTest, TheTriggersOfAnOverlapAreThoseThatItsRoomHoldsBesideTheSolids) {
    const auto floor = Block({-6, -1, 0}, {6, 0, 30});
    const auto coin = Block({-1, 0, 10}, {1, 2, 12});
    const auto wall = Block({0.5f, 0, 9}, {6, 3, 13});
    const auto key = Block({-1, 0, 12.5f}, {1, 2, 13});
    coin->IsTrigger = key->IsTrigger = true;
    const struct {
        float x, z;
        // How many places of the buffer the query may use. Solids take up places too, although the
        // trigger query does not return them.
        std::size_t room;
        std::vector<Collider*> triggers;
    } cases[] = {
        {-0.5f, 11, 2, {coin.Get()}},  // the floor and the coin
        {0.4f, 11, 2, {coin.Get()}},   // the wall has no room
        {0.4f, 12.6f, 2, {}},          // the floor and the wall crowd the key out
        {0.4f, 12.6f, 3, {key.Get()}}, // as long as there is no room for it
        {-3, 20, 1, {}},
    };
    for (const auto& [x, z, room, triggers] : cases) {
        std::array<Collider*, 3> buffer;
        const Vec3 a = origin + Vec3(x, 0.1f, z);
        const Vec3 b = origin + Vec3(x, 1.1f, z);
        const auto found = physics.OverlapCapsuleTriggers(a, b, 0.3f, std::span(buffer).first(room));
        EXPECT_EQ(std::vector(found.begin(), found.end()), triggers) << x << ", " << z;

        std::vector<Collider*> all;
        // The same capsule and room through the general query, with the solids sifted out
        // afterwards, gives the answer that the special query has to equal.
        for (Collider* collider : physics.OverlapCapsule(a, b, 0.3f, std::span(buffer).first(room), LayerMask::All(),
                                                         QueryTriggers::Collide)) {
            if (collider->IsTrigger) {
                all.push_back(collider);
            }
        }
        EXPECT_EQ(all, triggers) << "as the full query has it, at " << x << ", " << z;
    }
}

TEST_P(PhysicsTest, IgnoredLayersDoNotBlock) {
    Floor(1);
    Block({-1, 0, 5}, {1, 4, 6})->Object().SetLayer(Layers::Obstacle);
    physics.IgnoreLayerCollision(Layers::Obstacle, body->Layer());
    // 40 strides lead from 1 to 13; a block that still counted would hold the body at 4.62.
    Run(40);
    EXPECT_GT(Feet().z, 12);
}

} // namespace
} // namespace kestrel::engine
