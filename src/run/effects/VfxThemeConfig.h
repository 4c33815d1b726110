#pragma once

#include "engine/scene/SceneObject.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

/// The visuals of a kind of character. What it lacks it takes from its parent.
class VfxThemeConfig : public Asset {
public:
    struct VfxThemedReference {
        DataTag ReferenceTag;
        Ref<SceneObject> Template; ///< With a VfxHandler on its root.
        DataTag AttachTag;
        Vec3 Offset;
        Vec3 Rotation;
        bool UseEnable = false;
        bool WaitForDisable = false;
        KESTREL_FIELDS(ReferenceTag, Template, AttachTag, Offset, Rotation, UseEnable, WaitForDisable)
    };

    DataTag ThemeTag;
    std::shared_ptr<VfxThemeConfig> ParentConfig;
    std::vector<VfxThemedReference> References;
    KESTREL_FIELDS(ThemeTag, ParentConfig, References)

    /// Null when neither this theme nor one above it has the tag.
    [[nodiscard]] const VfxThemedReference* GetReferencedTemplate(DataTag referenceTag) const;
    void Check() const override;
};

} // namespace kestrel::run
