/*
 * Finds a visual by its tag along a chain of themes, nearest first, and rejects content whose
 * templates lack a handler.
 */
#include "run/effects/VfxThemeConfig.h"

#include "run/effects/VfxHandler.h"

namespace kestrel::run {

const VfxThemeConfig::VfxThemedReference* VfxThemeConfig::GetReferencedTemplate(DataTag referenceTag) const {
    // The first match wins, so a theme's own entry hides its parent's.
    const auto found = std::ranges::find(References, referenceTag, &VfxThemedReference::ReferenceTag);
    if (found != References.end()) {
        // This points into the vector, so it holds only while the owning theme's list is
        // unchanged.
        return &*found;
    }
    return ParentConfig ? ParentConfig->GetReferencedTemplate(referenceTag) : nullptr;
}

void VfxThemeConfig::Check() const {
    for (const VfxThemedReference& reference : References) {
        if (!reference.Template || !reference.Template->GetComponent<VfxHandler>()) {
            throw ContentException(fmt::format("the template of {} needs a VfxHandler", reference.ReferenceTag));
        }
    }
}

} // namespace kestrel::run
