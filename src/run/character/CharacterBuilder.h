#pragma once

#include "run/character/CharacterConfigs.h"

namespace kestrel::engine {
class CharacterController;
} // namespace kestrel::engine

namespace kestrel::run {

class RunnerCharacterControllerCollider;

struct CharacterModelBuildData {
    struct FloatMaterialData {
        std::string Name;
        float Value = 0;
    };
    std::vector<FloatMaterialData> FloatMaterialDatas;
};

/// Lets go of its renderer's copies of materials when the object is destroyed.
class SkinnedModelMeshRendererCleanup : public Component {
public:
    void OnDestroy() override;
};

/// Puts a character together below `parent`. Each renderer gets copies of its materials.
namespace CharacterDataConfigExtension {

/// The last two are on `parent`, and empty unless the configuration asks for them.
struct BuiltCharacter {
    Ref<RigComponent> Rig;
    Ref<CharacterController> Controller;
    Ref<RunnerCharacterControllerCollider> Collisions;
};

BuiltCharacter Build(const CharacterDataConfig& config, SceneObject& parent);
/// Without physics, and in the materials for menus.
Ref<RigComponent> BuildForMenu(const CharacterDataConfig& config, SceneObject& parent,
                               const CharacterModelBuildData& buildData = {});

} // namespace CharacterDataConfigExtension
} // namespace kestrel::run
