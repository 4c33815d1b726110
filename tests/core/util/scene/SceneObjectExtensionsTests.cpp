/*
 * Checks on a chain of three objects that a layer change by component type skips the marked object
 * but not its child.
 */
#include "core/util/SceneObjectExtensions.h"
#include "engine/render/MeshRenderer.h"
#include "support/TestRuntime.h"

namespace kestrel {
namespace {

TEST(SceneObjectExtensions, OnlyUnmarkedObjectsOfTheTypeChangeLayer) {
    const TestRuntime game;
    const Ref<SceneObject> root = SceneObject::Create("Root");
    const Ref<SceneObject> marked = SceneObject::Create("Marked", root);
    const Ref<SceneObject> inner = SceneObject::Create("Inner", marked);
    // The mark holds for its own object only: both objects below the root have the renderer, and
    // inner still goes to layer 6.
    marked->AddComponent<IgnoreSetLayer>();
    marked->AddComponent<MeshRenderer>();
    inner->AddComponent<MeshRenderer>();
    SceneObjectExtensions::SetLayerRecursivelyForType<MeshRenderer>(*root, 6);
    EXPECT_THAT((std::vector{root->Layer(), marked->Layer(), inner->Layer()}), testing::ElementsAre(0, 0, 6));
}

} // namespace
} // namespace kestrel
