/*
 * Builds the feature flags from three layers, where a later one wins: built-in settings, game
 * data, then debug overrides. Merge writes the winners into _featureResult, and Deploy turns that
 * map into flags and replaces the published collection. The constructor applies all three layers;
 * SetDebugFeature changes the debug list, then merges that layer again and deploys.
 */
#include "core/features/FeatureService.h"

#include "engine/base/EngineLog.h"
#include "engine/base/Strings.h"
#include "gamedata/Collection.h"

#include <set>

namespace kestrel::core {
namespace {

std::vector<FeatureSetting> BaseSettings() {
    std::vector<FeatureSetting> settings;
    // Skips None and gives every other listed feature a setting, so that a lookup finds an entry
    // even if no later layer mentions the feature.
    for (const Enumerator& known : Enumerators<Feature>().subspan(1)) {
        const auto feature = static_cast<Feature>(known.Value);
        const bool off = feature == Feature::Mailbox || feature == Feature::ShopV2 || feature == Feature::SocialAuth;
        settings.push_back({feature, FeatureProvider::Base, off ? FeatureState::Disabled : FeatureState::Enabled});
    }
    return settings;
}

// Expects lower case, which the caller provides. An unknown name is logged and filed under None,
// so it changes no real feature.
Feature StringToFeature(const std::string& name) {
    if (name == "shop" || name == "ads") {
        return name == "shop" ? Feature::Shop : Feature::Ads;
    }
    EngineLog::Error({}, "Unsupported string format: " + name);
    return Feature::None;
}

// Text that is not recognised gives None, which Merge ignores: "shop" with the state "maybe" keeps
// the Enabled of the base layer.
FeatureState StringToFeatureState(const std::string& state) {
    if (state == "true" || state == "enabled") {
        return FeatureState::Enabled;
    }
    return state == "false" || state == "disabled" ? FeatureState::Disabled : FeatureState::None;
}

std::vector<FeatureSetting> GamedataSettings(const FeatureData& gamedata) {
    std::vector<FeatureSetting> settings;
    for (const FeatureDataEntry& entry : gamedata.Entries) {
        settings.push_back({StringToFeature(Strings::ToLower(entry.Feature)), FeatureProvider::Default,
                            StringToFeatureState(Strings::ToLower(entry.FeatureState))});
    }
    return settings;
}

/// Overrides that contradict one another are all dropped.
std::vector<FeatureSetting> DebugOverrides(DebugSettings& debug) {
    std::set<Feature> named;
    std::vector<FeatureSetting> settings;
    for (auto& stored : debug.FeatureSettings) {
        // The insertion fails at the second entry for a feature, even if both entries agree on the
        // state. The stored list is then emptied too, not just ignored for this merge.
        if (!named.insert(stored.v.Feature).second) {
            debug.FeatureSettings.clear();
            return {};
        }
        // Overwrites the provider in the stored entry as well, so the resulting flag reports Debug
        // whatever was stored.
        stored.v.Provider = FeatureProvider::Debug;
        settings.push_back(stored.v);
    }
    return settings;
}

} // namespace

// Without debug settings a default object stands in, so the code below needs no null check. An
// object that is passed in stays shared, and its other holders see the edits made here.
FeatureService::FeatureService(const FeatureData& gamedata, std::shared_ptr<DebugSettings> debugSettings)
    : _debugSettings(debugSettings ? std::move(debugSettings) : std::make_shared<DebugSettings>()) {
    Merge(BaseSettings());
    Merge(GamedataSettings(gamedata));
    Merge(DebugOverrides(*_debugSettings));
    Deploy();
}

void FeatureService::SetDebugFeature(Feature feature, bool enabled) {
    const FeatureState state = enabled ? FeatureState::Enabled : FeatureState::Disabled;
    bool known = false;
    for (auto& stored : _debugSettings->FeatureSettings) {
        if (stored.v.Feature == feature) {
            stored.v.State = state;
            known = true;
        }
    }
    if (!known) {
        _debugSettings->FeatureSettings.emplace_back(FeatureSetting{feature, FeatureProvider::Debug, state});
    }
    // The lower layers need no second merge, as their results are still in _featureResult and the
    // overrides are written over them.
    Merge(DebugOverrides(*_debugSettings));
    Deploy();
}

// Later calls overwrite earlier ones per feature. If the base enables Ads, game data says "false"
// and a debug override enables it, the entry goes Enabled, Disabled, Enabled and ends with the
// provider Debug.
void FeatureService::Merge(std::span<const FeatureSetting> settings) {
    for (const FeatureSetting& setting : settings) {
        if (setting.State != FeatureState::None) {
            _featureResult[setting.Feature] = setting;
        }
    }
}

// Publishes a complete new collection each time; flags that callers fetched earlier are copies and
// keep their old values.
void FeatureService::Deploy() const {
    FeatureFlagsCollection flags;
    for (const auto& [feature, setting] : _featureResult) {
        flags[feature] = FeatureFlag::FromSetting(setting);
    }
    FeatureFlags::SetCollection(std::move(flags));
}

} // namespace kestrel::core
