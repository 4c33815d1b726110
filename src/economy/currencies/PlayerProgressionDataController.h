/*
 * Declares the controller that is told about gained and spent currency, XP and season points, and
 * that works over the wallet, the level and season pass services and the meta event bus.
 * WalletPrice in Payment.cpp calls it after a spend.
 */
#pragma once

#include "economy/currencies/IPlayerProgressionDataController.h"
#include "economy/season/SeasonPassService.h"
#include "profile/level/PlayerLevelService.h"

namespace kestrel::economy {

class PlayerProgressionDataController final : public IPlayerProgressionDataController {
public:
    using Dependencies =
        Needs<profile::IProfileService&, profile::IPlayerLevelService&, IMetaEventBus&, ISeasonPassService&>;
    PlayerProgressionDataController(profile::IProfileService& profileService,
                                    profile::IPlayerLevelService& levelService, IMetaEventBus& eventBus,
                                    ISeasonPassService& seasonPassService);

    void UpdateAllPlayerProgressionData() override;
    void AddCurrencyWithInterpolationFromPosition(DataTag currency, int added, Vec3 start) override;
    // The count passed in is the one from before the payment, which has already lowered the stored
    // count: 1500 coins that pay 500 arrive here as 1500 while the wallet holds 1000.
    void CurrencySpent(DataTag currency, engine::Count before) override;
    void AddXPWithInterpolationFromPosition(int added, Vec3 start, profile::XpSource source) override;
    void AddSeasonPointsWithInterpolationFromPosition(int added, Vec3 start) override;

private:
    [[nodiscard]] ProgressionModel XpModel(DataTag tag) const;
    [[nodiscard]] ProgressionModel SeasonModel(const SeasonPassModel& season) const;

    // Held by reference like the services below, so the profile and the services must outlive this
    // object.
    profile::PlayerShopProfile& _wallet;
    profile::IPlayerLevelService& _levelService;
    IMetaEventBus& _eventBus;
    ISeasonPassService& _seasonPassService;
    std::string _xpMaxLabel;
    std::string _seasonPointsMaxLabel;
};

} // namespace kestrel::economy
