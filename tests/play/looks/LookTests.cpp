/*
 * Renders the game and checks that a district's look reaches the picture, that it stays within the
 * drawing budget, and that no texture is decoded in the frame that needs it. The look in force is
 * read from the shader state in the game's world, and two tests also apply values directly, past
 * the blending that the game would do. A shot draws the picture, so whatever is measured about
 * drawing is read after one.
 */
#include "engine/base/Files.h"
#include "engine/render/Bitmap.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Texture.h"
#include "gamedata/DataTags.h"
#include "play/support/Play.h"
#include "run/looks/GlobalShaderState.h"
#include "run/looks/GlobalShaderValues.h"

#include <gmock/gmock.h>

namespace kestrel {
namespace {

TEST(Looks, HomeAndTheRunEachShowTheirLookOfTheDistrictWithinTheBudget) {
    using namespace DataTags::Districts;
    for (const DataTag district : {Brooklyn, Commercial, Harbor, Park}) {
        SCOPED_TRACE(fmt::format("{}", district));
        const SaveFolder saves;
        // The district has to be both unlocked and the most recent unlock, so that home and the
        // run take its look.
        saves.WriteVeteran([&](profile::Profile& veteran) {
            veteran.DistrictProfiles->push_back(profile::DistrictProfile{district, true});
            veteran.DistrictRecentUnlock = district;
        });
        Play play(saves);
        // The sky colour is compared with the district's plain values at home as well as in the
        // run, while the source of the blend must be the values for the given tag.
        const auto expectLook = [&](DataTag tag) {
            const run::GlobalShaderState& state = EcsSingleton<run::GlobalShaderState>(play.World()).Get();
            EXPECT_EQ(state.District, district);
            EXPECT_EQ(PerGame<ShaderGlobals>().GetColor("_SkyColor"), state.ResolveValues({})->SkyColor);
            EXPECT_EQ(state.Blend.Fixed.Src, state.ResolveValues(tag));
            play.Shot(saves.Path() / "shot.png");
            // The counts belong to the shot just taken. The lower limit catches a picture with
            // most of its scene missing, which would pass the upper limits easily.
            EXPECT_THAT(PerGame<RenderWorld>().Statistics.Triangles,
                        testing::AllOf(testing::Gt(5000), testing::Le(30000)));
            EXPECT_LE(PerGame<RenderWorld>().Statistics.Draws, 150);
        };
        play.ReachHome();
        expectLook(DataTags::Themed::ShaderValues_Menu);
        play.StartRun();
        play.Step(60);
        expectLook(DataTag::None);
    }
}

// A district's look is first drawn in the frame that blends it in, which waited for its reflections to be decoded.
TEST(Looks, EachLooksReflectionsAreDecodedAheadOfTheFrameThatFirstDrawsThem) {
    const SaveFolder saves;
    saves.WriteVeteran();
    Play play(saves);
    play.ReachHome();
    // Draws the current look once before the count is taken, so that first-time work of the scene
    // itself is not charged to the looks below.
    play.Shot(saves.Path() / "look.png");
    play.Step(1);
    const run::GlobalShaderState& state = EcsSingleton<run::GlobalShaderState>(play.World()).Get();
    const int decoded = engine::Texture::DecodedOnTheSpot();
    // Goes through every look in the mapping, not only the one in force, and draws each right
    // after applying it. A texture that was not decoded beforehand would have to be decoded in
    // that shot and raise the count.
    for (const auto& look : state.Mapping) {
        run::GlobalShaderValues::ApplyValues(*state.Light, *look.Values);
        play.Shot(saves.Path() / "look.png");
    }
    EXPECT_EQ(engine::Texture::DecodedOnTheSpot(), decoded);
}

/// The pixels that differ between two pictures by more than a trace.
int PixelsChanged(const Bitmap& before, const Bitmap& after) {
    // Both pictures must have the same size, because the loop is bounded by the first alone.
    // Pixels are four bytes each, and the fourth, alpha, is left out.
    int changed = 0;
    for (std::size_t index = 0; index < before.Pixels.size(); index += 4) {
        int apart = 0;
        for (std::size_t channel = 0; channel < 3; ++channel) {
            apart += std::abs(before.Pixels[index + channel] - after.Pixels[index + channel]);
        }
        // The three differences are added up before the comparison: 2, 2 and 2 make 6 and do not
        // count, while 3, 2 and 2 make 7 and do.
        changed += apart > 6 ? 1 : 0;
    }
    return changed;
}

// Changes one value of the look at a time, draws the same moment of the run again, and counts the
// pixels that moved. A value that no longer reaches the shaders changes nothing and fails under
// its own name.
TEST(Looks, EveryValueOfALookShowsInTheRun) {
    using run::GlobalShaderValues;
    const SaveFolder saves;
    saves.WriteVeteran();
    Play play(saves);
    play.ReachHome();
    play.StartRun();
    play.Step(90);
    const run::GlobalShaderState& state = EcsSingleton<run::GlobalShaderState>(play.World()).Get();
    // A copy, so that each case can start from it. The tunnel's values are only read, for a second
    // reflection texture.
    const GlobalShaderValues plain = *state.ResolveValues({});
    const GlobalShaderValues& tunnel = *state.ResolveValues(DataTags::Themed::ShaderValues_Tunnel);
    // If the two textures were the same, the reflection cases below would swap a texture for
    // itself and prove nothing.
    ASSERT_NE(tunnel.ReflectionTexture, plain.ReflectionTexture);
    // Applies the values and draws without stepping the game, so the riders, trains and camera
    // stand still between pictures.
    const auto picture = [&](const GlobalShaderValues& values) {
        GlobalShaderValues::ApplyValues(*state.Light, values);
        play.Shot(saves.Path() / "look.png");
        return Bitmap::DecodePng(ReadFile(saves.Path() / "look.png"));
    };
    const Bitmap before = picture(plain);
    // The same values must give the same picture twice. Otherwise the counts below could come from
    // noise and not from the changed value.
    ASSERT_EQ(PixelsChanged(before, picture(plain)), 0);

    const Color red(1, 0, 0, 1);
    using Change = std::function<void(GlobalShaderValues&)>;
    // Each change is made large enough to see, and it touches the one field it is named after.
    // Where scaling or shifting would be too subtle, the value is replaced outright.
    const struct {
        std::string_view Value;
        Change Make;
    } cases[] = {
        {"FogInnerColor", [&](auto& look) { look.FogInnerColor = red; }},
        {"FogInnerScale", [](auto& look) { look.FogInnerScale = 0; }},
        {"FogInnerOffset", [](auto& look) { look.FogInnerOffset += 0.5f; }},
        {"FogOuterColor", [&](auto& look) { look.FogOuterColor = red; }},
        {"FogOuterScale", [](auto& look) { look.FogOuterScale = 0; }},
        {"FogOuterOffset", [](auto& look) { look.FogOuterOffset += 0.5f; }},
        {"SkyColor", [&](auto& look) { look.SkyColor = red; }},
        {"ShadowColor", [&](auto& look) { look.ShadowColor = red; }},
        {"CharShadowColor", [&](auto& look) { look.CharShadowColor = red; }},
        {"BounceColor", [](auto& look) { look.BounceColor = Color(0, 1, 0, 1); }},
        {"DirtColor", [&](auto& look) { look.DirtColor = red; }},
        {"DirtOffset", [](auto& look) { look.DirtOffset += 8; }},
        {"DirtScale", [](auto& look) { look.DirtScale = -0.05f; }},
        {"FogIntensity", [](auto& look) { look.FogIntensity = 0; }},
        {"MetalRotation", [](auto& look) { look.MetalRotation += 120; }},
        {"DarkenIntensity", [](auto& look) { look.DarkenIntensity = 0.5f; }},
        {"MenuLightIntensity", [](auto& look) { look.MenuLightIntensity = 1; }},
        {"SaturationIntensity", [](auto& look) { look.SaturationIntensity = -1; }},
        {"NightIntensity", [](auto& look) { look.NightIntensity = 1; }},
        {"BendIntensity", [](auto& look) { look.BendIntensity = 0; }},
        {"BendHeightOffset", [](auto& look) { look.BendHeightOffset *= 20; }},
        {"ReflectionTexture", [&](auto& look) { look.ReflectionTexture = tunnel.ReflectionTexture; }},
        {"GlassReflectionTexture", [&](auto& look) { look.GlassReflectionTexture = tunnel.ReflectionTexture; }},
        {"GlassColor", [&](auto& look) { look.GlassColor = red; }},
        {"SkyGradientScale", [](auto& look) { look.SkyGradientScale = 3; }},
        {"SkyGradientOffset1", [](auto& look) { look.SkyGradientOffset1 += 0.3f; }},
        {"SkyGradientOffset2", [](auto& look) { look.SkyGradientOffset2 += 0.3f; }},
        {"SkyGradientSpherify", [](auto& look) { look.SkyGradientSpherify = 0; }},
        {"LightDirection", [](auto& look) { look.LightDirection = {0.7f, -0.3f, -0.6f}; }},
        {"LightIntensity", [](auto& look) { look.LightIntensity = 0.5f; }},
        {"LightColor", [&](auto& look) { look.LightColor = red; }},
        {"SkyBoxMaterial", [](auto& look) { look.SkyBoxMaterial = nullptr; }},
    };
    for (const auto& [value, make] : cases) {
        // Starts again from the plain values, so changes never add up from one case to the next.
        GlobalShaderValues changed = plain;
        make(changed);
        const int pixels = PixelsChanged(before, picture(changed));
        // Recorded for passing cases too, so the test report shows how close each value comes to
        // the limit of 100 pixels.
        RecordProperty(std::string(value), pixels);
        EXPECT_GE(pixels, 100) << value;
    }
    // After all the cases, the last of which takes the sky's material away, the plain values must
    // bring back the first picture exactly.
    EXPECT_EQ(PixelsChanged(before, picture(plain)), 0);
    EXPECT_THAT(play.Errors(), testing::IsEmpty());
}

} // namespace
} // namespace kestrel
