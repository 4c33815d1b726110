/*
 * Indexes a theme's list of templates by tag when it is loaded, and answers lookups from that
 * index alone. Until OnLoaded has run, no tag is found.
 */
#include "run/track/themes/ThemeConfig.h"

#include "core/logging/Logs.h"
#include "gamedata/DataTags.h"
#include "run/track/leveldata/BaseLevelData.h"

namespace kestrel::run {

Ref<SceneObject> ThemeConfig::GetReferencedTemplate(DataTag tag) const {
    const auto found = _datatagTemplateMapping.find(tag);
    return found == _datatagTemplateMapping.end() ? nullptr : found->second;
}

void ThemeConfig::OnLoaded() {
    for (const auto& [tag, object] : _references) {
        // The placeholder tag is never indexed. For a repeated tag emplace changes nothing, so the
        // first template stays and the later one is only logged.
        if (tag != DataTags::Themed::_ && !_datatagTemplateMapping.emplace(tag, object).second) {
            Logs::LevelGeneration().WarningFormat("{0} appears multiple times in the ThemeConfig for {1}", tag,
                                                  AssetName());
        }
    }
}

void ThemeConfig::Check() const {
    if (_skylineSettings.Skyline && !_skylineSettings.Skyline->GetComponent<BaseLevelData>()) {
        throw ContentException("the skyline has no level data on its root");
    }
}

} // namespace kestrel::run
