#pragma once

#include "core/features/FeatureFlags.h"
#include "engine/base/OrderedMap.h"
#include "profile/record/Profile.h"

namespace kestrel::debug {

using core::Feature;
using profile::Profile;

/// A ready-made player record that a developer can put in place of the live one, with the features that belong to
/// it. `Scheduler` and `District` are carried but not applied.
struct ProfilePreset {
    profile::Profile Profile;
    DataTag Scheduler;
    DataTag District;
    OrderedMap<Feature, bool> FeatureFlags;
};

/// Makes a preset from `Profile::Empty()`; every setter returns the builder.
class ProfilePresetBuilder {
public:
    ProfilePresetBuilder& SetFeatureFlag(Feature feature, bool flag);
    ProfilePresetBuilder& SetDebugScheduler(DataTag debugScheduler);
    ProfilePresetBuilder& SetDebugDistrict(DataTag debugDistrict);
    ProfilePresetBuilder& SetLevelIndex(int levelIndex);
    ProfilePresetBuilder& SetRiders(std::vector<profile::RiderProfile> riders);
    ProfilePresetBuilder& SetBoards(std::vector<profile::BoardProfile> boards);
    ProfilePresetBuilder& SetDistricts(std::vector<profile::DistrictProfile> districts);
    ProfilePresetBuilder& SetTutorialStep(int tutorialStep);
    ProfilePresetBuilder& SetWallet(std::vector<profile::CurrencyPair> wallet);
    [[nodiscard]] ProfilePreset Build() const;

private:
    profile::Profile _profile = profile::Profile::Empty();
    DataTag _debugScheduler;
    DataTag _debugDistrict;
    OrderedMap<Feature, bool> _featureFlags;
};

/// The named presets, in the order that the presets panel lists them.
namespace ProfilePresets {

inline constexpr std::string_view EmptyKey = "Empty";
inline constexpr std::string_view TrialsKey = "Trials";

[[nodiscard]] const OrderedMap<std::string, ProfilePreset>& Presets();
[[nodiscard]] ProfilePreset CreateEmptyPreset();
/// A player ready for trials: past the tutorial, level index 6, rich, every rider, Brooklyn and Harbor.
[[nodiscard]] ProfilePreset CreateTrialsPreset();
/// Coins, keys, then the tokens of every rider in the order of the rider tags.
[[nodiscard]] std::vector<profile::CurrencyPair> GetWallet(int coinsAmount, int keysAmount, int tokensAmount);
[[nodiscard]] std::vector<profile::RiderProfile> AllRidersUnlocked();

} // namespace ProfilePresets

} // namespace kestrel::debug
