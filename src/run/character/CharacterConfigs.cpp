/*
 * Records a renderer's mesh and bone names, and checks a character's configuration before it is
 * built.
 */
#include "run/character/CharacterConfigs.h"

#include "engine/base/Strings.h"
#include "engine/render/MeshRenderer.h"

namespace kestrel::run {

void SkinnedRendererComponent::SetRenderer(const SkinnedMeshRenderer& renderer) {
    Mesh = renderer.Mesh;
    // Cleared first, so a second call replaces the names. Names are stored because each
    // instantiated rig has bone objects of its own, found again by name.
    Bones.clear();
    for (const Ref<SceneObject>& bone : renderer.Bones) {
        Bones.push_back(bone->Name());
    }
}

void CharacterDataConfig::Check() const {
    // The rig is tested before its animator, and both it and the model are needed by the loop
    // below.
    if (!RigComponent || !RigComponent->Animator || !SkinnedModelComponent) {
        throw ContentException("a character needs a rig with an animator, and a model");
    }
    for (const MeshEntry& entry : SkinnedModelComponent->MeshEntries) {
        if (!entry.SkinnedMesh || !entry.SkinnedMesh->Mesh) {
            throw ContentException(fmt::format("the entry {} has no mesh", Strings::Quote(entry.Name)));
        }
        for (const std::string& bone : entry.SkinnedMesh->Bones) {
            // A misspelt bone is reported here by name, rather than becoming a failed lookup when
            // the renderer is built.
            if (!RigComponent->Object().Find(bone)) {
                throw ContentException(fmt::format("the rig has no bone {}", Strings::Quote(bone)));
            }
        }
    }
}

} // namespace kestrel::run
