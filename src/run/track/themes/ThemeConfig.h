#pragma once

#include "core/audio/AudioDataAsset.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/DataTag.h"

namespace kestrel::run {

class BaseLevelData;

/// One layer of a district's look: the templates behind themed tags, a skyline and music.
class ThemeConfig final : public Asset {
public:
    struct ThemedReference {
        DataTag ReferenceTag;
        Ref<SceneObject> Template;
        KESTREL_FIELDS(ReferenceTag, Template)
    };

    /// The curves turn the camera's x and y into the skyline's.
    struct SkylineConfig {
        Ref<SceneObject> Skyline; ///< A template with level data on its root, or none.
        Curve XCurve;
        Curve YCurve;
        Curve ZCurve;
        KESTREL_FIELDS(Skyline, XCurve, YCurve, ZCurve)
    };

    KESTREL_FIELDS(_references, _skylineSettings, _bgMusic, _inRunMusic, _trialMusic, _audioBanks)

    [[nodiscard]] int LayerID() const { return InstanceId(); }
    [[nodiscard]] const SkylineConfig& SkylineSettings() const { return _skylineSettings; }
    /// Each may be null.
    [[nodiscard]] const std::shared_ptr<AudioDataAsset>& BgMusic() const { return _bgMusic; }
    [[nodiscard]] const std::shared_ptr<AudioDataAsset>& InRunMusic() const { return _inRunMusic; }
    [[nodiscard]] const std::shared_ptr<AudioDataAsset>& TrialMusic() const { return _trialMusic; }
    [[nodiscard]] const std::vector<std::string>& GetBanks() const { return _audioBanks; }
    /// Empty when this layer does not map the tag.
    [[nodiscard]] Ref<SceneObject> GetReferencedTemplate(DataTag tag) const;

    void OnLoaded() override;
    void Check() const override;

private:
    std::vector<ThemedReference> _references;
    SkylineConfig _skylineSettings;
    std::shared_ptr<AudioDataAsset> _bgMusic;
    std::shared_ptr<AudioDataAsset> _inRunMusic;
    std::shared_ptr<AudioDataAsset> _trialMusic;
    std::vector<std::string> _audioBanks;
    std::unordered_map<DataTag, Ref<SceneObject>> _datatagTemplateMapping;
};

} // namespace kestrel::run
