/*
 * Runs the look systems on a small JSON mapping and reads back the shader values that they write.
 * SetUp loads the mapping, asks for the plain look and draws a frame, so a test starts at
 * darkening 1. Looks are then requested through the helper, an intent or an event, and Frame
 * advances half a second. The first frame of a blend shows its start, so a blend of one second
 * ends on the third.
 */
#include "engine/assets/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Scene.h"
#include "gamedata/DataTags.h"
#include "run/looks/GlobalShaderSystems.h"
#include "run/looks/GlobalShaderValues.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::run {
namespace {

using DataTags::Themed::ShaderValues_Epic;
using DataTags::Themed::ShaderValues_Tunnel;

/// The looks are told apart by their darkening: plain 1, harbor 2, menu 3, tunnel 5.
class Looks : public testing::Test {
protected:
    void SetUp() override {
        PerGame<Scene>();
        RegisterRenderTypes(PerGame<TypeRegistry>());
        RegisterLookTypes(PerGame<TypeRegistry>());
        PerGame<Assets>().Files.Add("Sun.template.json", R"({"components": {"DirectionalLight": {}}})");
        PerGame<Assets>().Files.Add("Looks.json", R"({"type": "GlobalShaderMappingConfig", "light": "Sun", "mappings": [
            {},
            {"district": "Districts.Harbor", "config": {"values": {"darkenIntensity": 2}}},
            {"tag": "Themed.ShaderValues_Menu", "config": {"values": {"darkenIntensity": 3}}},
            {"tag": "Themed.ShaderValues_Tunnel",
             "config": {"values": {"darkenIntensity": 5, "menuLightIntensity": 1, "lightIntensity": 4}}}]})");
        Systems.Add(std::make_shared<GlobalShaderPreloadSystem>(AssetRef{"Looks"}));
        Systems.Add(std::make_shared<HomeGlobalShaderBlendSystem>());
        Systems.Add(std::make_shared<GlobalShaderSystem>());
        // The order counts: inject and prepare, load the assets to the end, then Init. A fatal
        // failure in SetUp keeps the test body from running.
        Systems.Inject().Prepare();
        const Task<> load = EcsSystemsExtensions::Load(Systems);
        ASSERT_TRUE(Game.StepUntil([&] { return load.IsDone(); }));
        Systems.Init();
        Helper.BlendTo({}, 9);
        ASSERT_EQ(Frame(), 1);
    }

    /// Runs half a second and gives the darkening on screen.
    float Frame() {
        Shared.Time.Delta = 0.5f;
        Systems.Run();
        // Events are cleared after the run, so a pushed event lasts for one frame.
        Shared.Events.ResetAll();
        return PerGame<ShaderGlobals>().GetFloat("Darken");
    }

    TestRuntime Game;
    SharedData Shared;
    EcsWorld World;
    // Built from World and Shared, as Helper is from World, so both have to be declared after
    // them.
    EcsSystems Systems{World, Shared};
    GlobalShaderHelper Helper{World};
};

TEST_F(Looks, ABlendStartsAtTheOldLookAndEndsExactlyAtTheNew) {
    Helper.BlendTo(ShaderValues_Tunnel, 1);
    EXPECT_EQ(Frame(), 1);
    // Halfway from 1 to 5. The light is halfway to its 4 as well, whereas MenuLight is not mixed
    // and switches to 1 at the end.
    EXPECT_EQ(Frame(), 3);
    EXPECT_EQ(EcsSingleton<GlobalShaderState>(World).Get().Light->Intensity, 2);
    EXPECT_EQ(PerGame<ShaderGlobals>().GetFloat("MenuLight"), 0);
    EXPECT_EQ(Frame(), 5);
    EXPECT_EQ(PerGame<ShaderGlobals>().GetFloat("MenuLight"), 1);

    PerGame<ShaderGlobals>().SetFloat("Darken", 9);
    EXPECT_EQ(Frame(), 9) << "a fixed look is written once";
    // A new request for the look already shown makes the system write again. Both ends of the
    // blend are 5, so its length does not matter here.
    Helper.BlendTo(ShaderValues_Tunnel, 10);
    EXPECT_EQ(Frame(), 5);
}

TEST_F(Looks, ADistrictsOwnLookComesFirstAndASecondBlendStartsFromTheFirstOnesEnd) {
    Helper.UpdateDistrict(DataTags::Districts::Harbor);
    Helper.BlendTo({}, 1);
    // Park has no entry and falls back to the plain look. No frame runs between the two blends,
    // yet the second starts from harbor's 2 and stands at (2 + 1) / 2 = 1.5 after half a second.
    Helper.UpdateDistrict(DataTags::Districts::Park);
    Helper.BlendTo({}, 1);
    EXPECT_EQ(Frame(), 2);
    EXPECT_EQ(Frame(), 1.5f);
}

TEST_F(Looks, TheMenuLookHoldsUntilItIsCleared) {
    EcsSingleton<GameIntent>(World).Set({.State = {true, true, true}});
    EXPECT_EQ(Frame(), 3);
    // This blend is refused because the menu look holds; the next one fails because the mapping
    // has no epic entry.
    EXPECT_FALSE(Helper.BlendTo(ShaderValues_Tunnel, 0));
    EXPECT_FALSE(Helper.BlendToOverride(ShaderValues_Epic, 0));
    EXPECT_THAT(Game.Lines(), testing::Contains(testing::HasSubstr("failed to resolve mapping")));
    EXPECT_EQ(Frame(), 3);

    // The event carries the tunnel tag, yet the frame shows 1 and not 5: it ends the menu look and
    // the plain one returns. The second frame shows that the intent, though still set, does not
    // bring the menu look back.
    GlobalShaderConfigOverrideEvent{ShaderValues_Tunnel, true, 0}.Push(Shared);
    EXPECT_EQ(Frame(), 1);
    EXPECT_EQ(Frame(), 1);
    EXPECT_TRUE(Helper.BlendTo(ShaderValues_Tunnel, 0));
}

} // namespace
} // namespace kestrel::run
