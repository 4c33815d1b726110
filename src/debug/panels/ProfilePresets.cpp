/*
 * Assembles complete player records for developers to switch to, each paired with the feature
 * flags that go with it. A builder starts from the empty profile, each setter overwrites one part
 * of it, and the final build copies the result out. The named presets are made through that
 * builder once and then shared by all callers as one constant map.
 */
#include "debug/panels/ProfilePresets.h"

#include "gamedata/DataTags.h"

#include <climits>

namespace kestrel::debug {

using namespace profile;

ProfilePresetBuilder& ProfilePresetBuilder::SetFeatureFlag(Feature feature, bool flag) {
    // Setting the same feature twice keeps the later value.
    _featureFlags[feature] = flag;
    return *this;
}

ProfilePresetBuilder& ProfilePresetBuilder::SetDebugScheduler(DataTag debugScheduler) {
    _debugScheduler = debugScheduler;
    return *this;
}

ProfilePresetBuilder& ProfilePresetBuilder::SetDebugDistrict(DataTag debugDistrict) {
    _debugDistrict = debugDistrict;
    return *this;
}

ProfilePresetBuilder& ProfilePresetBuilder::SetLevelIndex(int levelIndex) {
    _profile.Level = levelIndex;
    return *this;
}

ProfilePresetBuilder& ProfilePresetBuilder::SetRiders(std::vector<RiderProfile> riders) {
    _profile.RiderProfiles.emplace(riders.begin(), riders.end());
    return *this;
}

ProfilePresetBuilder& ProfilePresetBuilder::SetBoards(std::vector<BoardProfile> boards) {
    _profile.BoardProfiles.emplace(boards.begin(), boards.end());
    return *this;
}

ProfilePresetBuilder& ProfilePresetBuilder::SetDistricts(std::vector<DistrictProfile> districts) {
    _profile.DistrictProfiles.emplace(districts.begin(), districts.end());
    return *this;
}

ProfilePresetBuilder& ProfilePresetBuilder::SetTutorialStep(int tutorialStep) {
    _profile.TutorialStep = tutorialStep;
    return *this;
}

ProfilePresetBuilder& ProfilePresetBuilder::SetWallet(std::vector<CurrencyPair> wallet) {
    _profile.Wallet = std::move(wallet);
    return *this;
}

// Copies the state and leaves the builder untouched, so it can be changed further and built again
// without affecting presets already handed out.
ProfilePreset ProfilePresetBuilder::Build() const {
    return {_profile, _debugScheduler, _debugDistrict, _featureFlags};
}

namespace ProfilePresets {

const OrderedMap<std::string, ProfilePreset>& Presets() {
    // Initialised on the first call, which C++ makes thread-safe. Later calls return the same map,
    // so references into it stay good until the program's static objects are destroyed.
    static const OrderedMap<std::string, ProfilePreset> presets{{std::string(EmptyKey), CreateEmptyPreset()},
                                                                {std::string(TrialsKey), CreateTrialsPreset()}};
    return presets;
}

ProfilePreset CreateEmptyPreset() {
    return ProfilePresetBuilder().Build();
}

ProfilePreset CreateTrialsPreset() {
    using namespace DataTags;
    // INT_MAX as the tutorial step is at or above any step number, so the preset needs no change
    // when steps are added. Parts that are not set here, such as the boards, stay as the empty
    // profile has them.
    return ProfilePresetBuilder()
        .SetFeatureFlag(Feature::Trials, true)
        .SetTutorialStep(INT_MAX)
        .SetLevelIndex(6)
        .SetWallet(GetWallet(100000, 1000, 1000))
        .SetRiders(AllRidersUnlocked())
        .SetDistricts({{Districts::Brooklyn, true, true}, {Districts::Harbor, true, true}})
        .Build();
}

// The token amount is given to each rider, not shared out: GetWallet(100000, 1000, 1000) holds
// 100000 coins, 1000 keys and 1000 tokens per rider tag.
std::vector<CurrencyPair> GetWallet(int coinsAmount, int keysAmount, int tokensAmount) {
    using namespace DataTags;
    std::vector<CurrencyPair> wallet{{Currencies::Coin, coinsAmount}, {Currencies::Key, keysAmount}};
    for (const DataTag rider : Character::Tags) {
        // Combining the token tag with the rider's tag gives every rider a separate currency
        // entry.
        wallet.push_back({DataTag::Composite(Currencies::RiderToken, rider), tokensAmount});
    }
    return wallet;
}

// Reads the same tag list as the wallet, so a rider added there gets both a profile and tokens.
// Riders start at level 1 with no highscore.
std::vector<RiderProfile> AllRidersUnlocked() {
    std::vector<RiderProfile> riders;
    for (const DataTag rider : DataTags::Character::Tags) {
        riders.push_back({.Id = rider, .Level = 1, .IsUnlocked = true, .WasSeen = true, .Highscore = 0});
    }
    return riders;
}

} // namespace ProfilePresets

} // namespace kestrel::debug
