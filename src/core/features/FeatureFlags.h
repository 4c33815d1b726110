/*
 * Defines the features, the settings that layers propose for them and the flags that the game
 * reads. A FeatureSetting has three states, so a layer can abstain; FromSetting reduces the
 * winning one to a FeatureFlag with a plain bool. FeatureFlags is the static front to the
 * published collection, and its named getters are shorthands for Get.
 */
#pragma once

#include "engine/base/Enum.h"
#include "engine/base/Fields.h"

#include <map>

namespace kestrel::core {

enum class Feature {
    None,
    Shop,
    Ads,
    DailyMissions,
    MainlineMissions,
    Cloudsave,
    Boards,
    Mailbox,
    Trials,
    DailyAdRewards,
    SeasonPass,
    ShopV2,
    SocialAuth
};
// None must stay first, as FeatureService skips the first entry when it builds the base settings.
// A new feature must be listed here too, or it gets no base setting.
BOOST_DESCRIBE_ENUM(Feature, None, Shop, Ads, DailyMissions, MainlineMissions, Cloudsave, Boards, Mailbox, Trials,
                    DailyAdRewards, SeasonPass, ShopV2, SocialAuth)

/// `None` has no opinion and overrides nothing.
enum class FeatureState { None, Enabled, Disabled };
BOOST_DESCRIBE_ENUM(FeatureState, None, Enabled, Disabled)

/// The layer that a setting came from. Game data marks its settings `Default`.
enum class FeatureProvider { Base, Default, Gamedata, Debug };
BOOST_DESCRIBE_ENUM(FeatureProvider, Base, Default, Gamedata, Debug)

struct FeatureSetting {
    // The type is qualified because the member has the same name and hides it inside the struct.
    core::Feature Feature{};
    // Records the source only and does not rank it: the setting that is merged last wins, whatever
    // stands here.
    FeatureProvider Provider{};
    FeatureState State{};
    KESTREL_FIELDS(Feature, Provider, State)
};

struct FeatureFlag {
    core::Feature Feature{};
    FeatureProvider Provider{};
    bool Enabled = false;

    [[nodiscard]] static FeatureFlag FromSetting(const FeatureSetting& setting) {
        // Only Disabled turns a feature off, so None would count as enabled. FeatureService drops
        // settings with None before they get this far.
        return {setting.Feature, setting.Provider, setting.State != FeatureState::Disabled};
    }
};

using FeatureFlagsCollection = std::map<Feature, FeatureFlag>;

/// The switchboard of whole features. Until FeatureService has filled it, everything reads as off.
struct FeatureFlags {
    [[nodiscard]] static bool IsEnabled(Feature feature) { return Get(feature).Enabled; }
    [[nodiscard]] static FeatureFlag Get(Feature feature);
    static void SetCollection(FeatureFlagsCollection collection);

    [[nodiscard]] static FeatureFlag Shop() { return Get(Feature::Shop); }
    [[nodiscard]] static FeatureFlag Adds() { return Get(Feature::Ads); }
    [[nodiscard]] static FeatureFlag DailyMissions() { return Get(Feature::DailyMissions); }
    [[nodiscard]] static FeatureFlag MainlineMissions() { return Get(Feature::MainlineMissions); }
    [[nodiscard]] static FeatureFlag Cloudsave() { return Get(Feature::Cloudsave); }
    [[nodiscard]] static FeatureFlag Mailbox() { return Get(Feature::Mailbox); }
    [[nodiscard]] static FeatureFlag ShopV2() { return Get(Feature::ShopV2); }
    [[nodiscard]] static FeatureFlag SocialAuth() { return Get(Feature::SocialAuth); }
};

} // namespace kestrel::core
