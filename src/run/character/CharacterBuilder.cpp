/*
 * Builds a character below a parent object from its configuration. BuildModel instantiates the
 * rig, gives it one skinned renderer for each mesh entry, and then applies the animator overrides
 * and the scale. Build uses it for a run and can add a controller and a collider to the parent,
 * while BuildForMenu passes build data, and that non-null pointer is what selects the menu's
 * variant. The cleanup component beside each renderer releases the materials copied here.
 */
#include "run/character/CharacterBuilder.h"

#include "engine/physics/CharacterController.h"
#include "engine/render/MeshRenderer.h"
#include "run/character/AnimationUtilities.h"
#include "run/player/CharacterCollision.h"

namespace kestrel::run {
namespace {

using Materials = std::vector<std::shared_ptr<Material>>;

Materials CopyMaterials(const Materials& shared, const CharacterModelBuildData& buildData) {
    Materials copies;
    for (const std::shared_ptr<Material>& material : shared) {
        // The values below are written to the copy, so other users of the shared material do not
        // see them. An entry must not be null, as it is dereferenced here.
        Material& copy = *copies.emplace_back(material->Copy());
        copy.Values.SetInt("_IsPlayer", 1);
        for (const auto& [name, value] : buildData.FloatMaterialDatas) {
            copy.Values.SetFloat(name, value);
        }
    }
    return copies;
}

/// `menu`: a menu's figure is always drawn whole.
void MakeRenderer(const MeshEntry& entry, Materials materials, RigComponent& rig, bool menu) {
    SceneObject& animated = rig.Animator->Object();
    const Ref<SceneObject> object = SceneObject::Create(entry.Name, entry.AnimatorIsParent ? animated : rig.Object());
    object->SetLayer(entry.Layer);
    object->AddComponent<SkinnedMeshRenderer>([&](SkinnedMeshRenderer& renderer) {
        renderer.Mesh = entry.SkinnedMesh->Mesh;
        renderer.Materials = std::move(materials);
        renderer.CastsShadow = entry.ShadowCaster;
        // The order of the names has to be kept, because a skinned mesh refers to its bones by
        // index. They are looked up from the rig's root, even if the new object hangs below the
        // animator.
        for (const std::string& bone : entry.SkinnedMesh->Bones) {
            renderer.Bones.push_back(rig.Object().Find(bone));
        }
        // A mesh that lists no bone names is bound through the animator's object instead.
        if (renderer.Bones.empty()) {
            renderer.BindBones(animated);
        }
        for (const std::string& bone : entry.SkinnedMesh->ShadowBones) {
            renderer.ShadowAnchors.push_back(rig.Object().Find(bone));
        }
        renderer.AnchorShadowSizes = entry.SkinnedMesh->ShadowSizes;
        if (!menu) {
            renderer.FarMesh = entry.SkinnedMesh->FarMesh;
            renderer.FarShare = entry.SkinnedMesh->FarShare;
        }
    });
    object->AddComponent<SkinnedModelMeshRendererCleanup>();
    // The object was added below the animator after the rig was instantiated, so the animator has
    // to bind again. A mesh below the rig's root leaves that hierarchy as it was.
    if (entry.AnimatorIsParent) {
        rig.Animator->Rebind();
    }
}

/// `menu` is null for a run.
Ref<RigComponent> BuildModel(const CharacterDataConfig& config, SceneObject& parent,
                             const CharacterModelBuildData* menu) {
    const Ref<RigComponent> rig = Instantiate(config.RigComponent, parent);
    for (const MeshEntry& entry : config.SkinnedModelComponent->MeshEntries) {
        // A menu falls back to the run's materials for an entry that has none of its own. A run
        // passes empty build data, so its copies get no extra float values.
        const Materials& shared = menu && !entry.MaterialsMenu.empty() ? entry.MaterialsMenu : entry.Materials;
        MakeRenderer(entry, CopyMaterials(shared, menu ? *menu : CharacterModelBuildData()), *rig, menu != nullptr);
    }
    if (config.AnimatorOverrideController) {
        // The rig gets its own copy, so overrides merged into it later do not change the
        // configuration's asset.
        rig->Animator->SetOverrides(
            AnimationUtilities::CreateAnimatorOverrideController(*config.AnimatorOverrideController));
    }
    rig->Animator->Object().SetLocalScale(config.SkinnedModelComponent->RigScale);
    return rig;
}

} // namespace

void SkinnedModelMeshRendererCleanup::OnDestroy() {
    // The renderer is looked up at this point and may already be gone, in which case there is
    // nothing to release.
    if (const Ref<Renderer> renderer = Object().GetComponent<Renderer>()) {
        renderer->Materials.clear();
    }
}

namespace CharacterDataConfigExtension {

BuiltCharacter Build(const CharacterDataConfig& config, SceneObject& parent) {
    BuiltCharacter built{.Rig = BuildModel(config, parent, nullptr)};
    const CharacterControllerConfig& shape = config.CharacterControllerConfig;
    // The two flags are independent: a parent can get the collider without the controller. Its
    // layer changes only together with the controller.
    if (config.AddCharacterContoller) {
        parent.SetLayer(config.Layer);
        built.Controller = parent.AddComponent<CharacterController>([&](CharacterController& controller) {
            controller.Radius = shape.Radius;
            controller.Height = shape.Height;
            controller.SlopeLimit = shape.SlopeLimit;
            controller.StepOffset = shape.StepOffset;
            controller.SkinWidth = shape.SkinWidth;
            controller.MinMoveDistance = shape.MinMoveDistance;
            controller.Center = shape.Center;
        });
    }
    if (config.AddCharacterContollerCollider) {
        built.Collisions = parent.AddComponent<RunnerCharacterControllerCollider>(
            [&](RunnerCharacterControllerCollider& collider) { collider.BottomSafeHeight = shape.BottomSafeHeight; });
    }
    return built;
}

Ref<RigComponent> BuildForMenu(const CharacterDataConfig& config, SceneObject& parent,
                               const CharacterModelBuildData& buildData) {
    return BuildModel(config, parent, &buildData);
}

} // namespace CharacterDataConfigExtension
} // namespace kestrel::run
