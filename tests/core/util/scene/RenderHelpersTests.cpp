/*
 * Draws an inactive template through RenderHelpers and checks where its one mesh ends up among the
 * render world's loose meshes.
 */
#include "core/util/RenderHelpers.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderWorld.h"
#include "support/TestRuntime.h"

namespace kestrel {
namespace {

TEST(RenderHelpers, ATemplateIsDrawnAsIfItStoodAtTheOrigin) {
    const TestRuntime game;
    const Ref<SceneObject> original = SceneObject::Create("Template");
    const Ref<SceneObject> part = SceneObject::Create("Part", original);
    const Ref<SceneObject> origin = SceneObject::Create("Origin");
    original->AddComponent<MeshRenderer>();
    part->AddComponent<MeshRenderer>()->Mesh = std::make_shared<Mesh>();
    part->SetLocalPosition({0, 0, 1});
    original->SetPosition({50, 0, 0});
    original->SetActive(false);
    origin->SetPosition({0, 0, 10});

    RenderHelpers::RenderTemplate(nullptr, original, *origin, {0, 3, 0}, Euler({0, 90, 0}), Vec3(2));
    const auto& drawn = PerGame<RenderWorld>().LooseMeshes();
    ASSERT_EQ(drawn.size(), 1u);
    // The part's offset (0, 0, 1) is doubled to (0, 0, 2) and turned 90 degrees about y to (2, 0,
    // 0); the position adds 3 in y and the origin 10 in z. The template's own 50 in x is left out.
    EXPECT_LT(glm::distance(Vec3(drawn[0].Matrix[3]), Vec3(2, 3, 10)), 0.001f);
}

} // namespace
} // namespace kestrel
