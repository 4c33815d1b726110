#pragma once

#include "core/container/DiContainer.h"
#include "core/features/DebugSettings.h"
#include "gamedata/GamedataService.h"

namespace kestrel::core {

/// Fills FeatureFlags from three layers, each overriding the last: the built-in table, the game data, and the
/// overrides in the debug settings.
class FeatureService {
public:
    using Dependencies = Needs<GamedataService&, std::shared_ptr<DebugSettings>>;
    /// `debugSettings` may be null.
    FeatureService(const GamedataService& gamedataService, std::shared_ptr<DebugSettings> debugSettings)
        : FeatureService(gamedataService.Collection()->FeatureData, std::move(debugSettings)) {}
    FeatureService(const FeatureData& gamedata, std::shared_ptr<DebugSettings> debugSettings);

    /// Stores the override in the debug settings and publishes it at once.
    void SetDebugFeature(Feature feature, bool enabled);
    void Merge(std::span<const FeatureSetting> settings);
    void Deploy() const;

private:
    std::shared_ptr<DebugSettings> _debugSettings;
    std::map<Feature, FeatureSetting> _featureResult;
};

} // namespace kestrel::core
