#include "engine/render/RenderWorld.h"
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
        saves.WriteVeteran([&](profile::Profile& veteran) {
            veteran.DistrictProfiles->push_back(profile::DistrictProfile{district, true});
            veteran.DistrictRecentUnlock = district;
        });
        Play play(saves);
        const auto expectLook = [&](DataTag tag) {
            const run::GlobalShaderState& state = EcsSingleton<run::GlobalShaderState>(play.World()).Get();
            EXPECT_EQ(state.District, district);
            EXPECT_EQ(PerGame<ShaderGlobals>().GetColor("_SkyColor"), state.ResolveValues({})->SkyColor);
            EXPECT_EQ(state.Blend.Fixed.Src, state.ResolveValues(tag));
            play.Shot(saves.Path() / "shot.png");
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

} // namespace
} // namespace kestrel
