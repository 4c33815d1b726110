#pragma once

#include "engine/base/Signal.h"
#include "profile/parts/FeatureParts.h"
#include "profile/parts/PlayerProgressionProfile.h"

namespace kestrel::profile {

/// The profile that the game works on: the stored record, seen through one part for each area. There is one for the
/// life of the game; loading and resetting change its content in place. Main thread only.
class PlayerProfile {
public:
    explicit PlayerProfile(Profile profile = Profile::Empty()) : _profile(std::move(profile)) {}
    [[nodiscard]] static std::shared_ptr<PlayerProfile> Empty() { return std::make_shared<PlayerProfile>(); }

    [[nodiscard]] PlayerMissionsProfile& MissionsProfile() { return _missions; }
    [[nodiscard]] PlayerCurrencyProfile& CurrencyProfile() { return _currency; }
    [[nodiscard]] PlayerProgressionProfile& ProgressionProfile() { return _progression; }
    [[nodiscard]] PlayerTimersProfile& TimersProfile() { return _timers; }
    [[nodiscard]] PlayerRidersProfile& RidersProfile() { return _riders; }
    [[nodiscard]] PlayerDistrictProfile& DistrictProfile() { return _districts; }
    [[nodiscard]] PlayerShopProfile& ShopProfile() { return _shop; }
    [[nodiscard]] PlayerConsentProfile& ConsentProfile() { return _consent; }
    [[nodiscard]] PlayerAnalyticsProfile& AnalyticsProfile() { return _analytics; }
    [[nodiscard]] profile::PlayerBoardsProfile& PlayerBoardsProfile() { return _boards; }
    [[nodiscard]] PlayerTrialsProfile& TrialsProfile() { return _trials; }
    [[nodiscard]] PlayerDailyAdRewardsProfile& DailyAdRewardsProfile() { return _dailyAdRewards; }
    [[nodiscard]] profile::PlayerSeasonPassProfile& PlayerSeasonPassProfile() { return _seasonPass; }

    /// Whether a part other than the consent, the analytics flags and the season pass has changed since the last write.
    [[nodiscard]] bool IsDirty() const;
    /// Leaves every part clean. The wallet keeps its listeners: what shows it goes on following it.
    void Replace(Profile profile);
    [[nodiscard]] const Profile& AsProfile() const { return _profile; }

    /// After each replacement: a profile read at the start, a new one, or one loaded from the cloud in the game.
    Signal<> Replaced;

private:
    friend class ProfileService;
    void ResetDirtyFlags();
    void MarkDirty() { _progression.IsDirty = true; }

    Profile _profile;
    PlayerTimersProfile _timers{_profile};
    PlayerShopProfile _shop{_profile, _timers};
    PlayerCurrencyProfile _currency{_shop, _profile.IncompleteRun};
    PlayerRidersProfile _riders{_profile};
    PlayerDistrictProfile _districts{_profile};
    PlayerMissionsProfile _missions{_profile};
    PlayerTrialsProfile _trials{_profile};
    PlayerProgressionProfile _progression{_profile, _currency, _riders};
    PlayerConsentProfile _consent{_profile};
    PlayerAnalyticsProfile _analytics{_profile};
    profile::PlayerBoardsProfile _boards{_profile};
    PlayerDailyAdRewardsProfile _dailyAdRewards{_profile};
    profile::PlayerSeasonPassProfile _seasonPass{_profile.SeasonPass};
};

} // namespace kestrel::profile
