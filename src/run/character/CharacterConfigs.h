#pragma once

#include "economy/riders/RiderRoster.h"
#include "engine/render/Material.h"
#include "run/character/Rig.h"

#include <map>

namespace kestrel::engine {
class SkinnedMeshRenderer;
} // namespace kestrel::engine

namespace kestrel::run {

using economy::CharacterMetaInfo;
using economy::CharactersDataConfig;

/// A jointed mesh on a template.
class SkinnedRendererComponent : public Component {
public:
    std::shared_ptr<engine::Mesh> Mesh;
    /// The rig's objects for the mesh's joints, in their order. Empty: they are named like the joints, and those that
    /// the rig lacks are made.
    std::vector<std::string> Bones;
    std::vector<std::string> ShadowBones; ///< Each has a shadow below it.
    std::vector<Vec2> ShadowSizes;        ///< Across and along each of those bones, in metres.
    /// In a run, drawn in place of `Mesh` while the figure fills less than `FarShare` of the view's height.
    std::shared_ptr<engine::Mesh> FarMesh;
    float FarShare = 0;
    KESTREL_FIELDS(Mesh, Bones, ShadowBones, ShadowSizes, FarMesh, FarShare)

    void SetRenderer(const SkinnedMeshRenderer& renderer);
};

struct MeshEntry {
    Ref<SkinnedRendererComponent> SkinnedMesh;
    std::vector<std::shared_ptr<Material>> Materials;
    std::vector<std::shared_ptr<Material>> MaterialsMenu; ///< Empty: `Materials` serve in menus too.
    std::string Name;
    bool AnimatorIsParent = true;
    bool ShadowCaster = true;
    Layers::Index Layer = Layers::Default;
    KESTREL_FIELDS(SkinnedMesh, Materials, MaterialsMenu, Name, AnimatorIsParent, ShadowCaster, Layer)
};

/// What a character wears, on a template.
class SkinnedModelComponent : public Component {
public:
    std::vector<MeshEntry> MeshEntries;
    Vec3 RigScale{1};
    KESTREL_FIELDS(MeshEntries, RigScale)
};

struct CharacterControllerConfig {
    float Radius = 0.3f;
    float Height = 1.35f;
    float SlopeLimit = 70;
    float StepOffset = 0.3f;
    float SkinWidth = 0.08f;
    float MinMoveDistance = 0;
    Vec3 Center{0, 0.675f, 0};
    float BottomSafeHeight = 0.25f;
    KESTREL_FIELDS(Radius, Height, SlopeLimit, StepOffset, SkinWidth, MinMoveDistance, Center, BottomSafeHeight)
};

/// The parts from which one rider, or the guard, is put together (CharacterBuilder.h).
class CharacterDataConfig : public Asset {
public:
    Ref<run::RigComponent> RigComponent;
    Ref<run::SkinnedModelComponent> SkinnedModelComponent;
    std::shared_ptr<engine::AnimatorOverrideController> AnimatorOverrideController;
    run::CharacterControllerConfig CharacterControllerConfig;
    Layers::Index Layer = Layers::Character;
    bool AddCharacterContollerCollider = true;
    bool AddCharacterContoller = true;
    KESTREL_FIELDS(RigComponent, SkinnedModelComponent, AnimatorOverrideController, CharacterControllerConfig, Layer,
                   AddCharacterContollerCollider, AddCharacterContoller)

    void Check() const override;
};

/// The range of the animator's "NormalizedSpeed", from the start speed to the top speed.
class PlayerAnimationConfig : public Asset {
public:
    float NormalizedVelocityMin = 1;
    float NormalizedVelocityMax = 2;
    KESTREL_FIELDS(NormalizedVelocityMin, NormalizedVelocityMax)
};

} // namespace kestrel::run
