/*
 * Tells how far a rider or a board has been upgraded and takes the requests to raise its level.
 * Callers name an element by its tag: TryGetUpgradeLayoutData answers with one filled record or
 * nothing, CanUpgrade judges from that same record, and the two TryUpgrade calls report by their
 * result whether the upgrade went through. The service keeps the upgrade ladders in a map by tag
 * and works through references to its collaborators, which must outlive it.
 */
#pragma once

#include "core/container/DiContainer.h"
#include "core/events/MetaEventBus.h"
#include "gamedata/records/Perks.h"
#include "gamedata/records/Riders.h"
#include "profile/ProfileService.h"

namespace kestrel::economy {

class IBoardService;
class IPlayerProgressionDataController;
class IRiderNames;
class IRiderService;

/// A rider or a board. The step of a level holds the price of leaving that level.
struct UpgradableElement {
    gamedata::DataTag DataTag;
    std::vector<UpgradeStep> UpgradeSteps;
    std::vector<gamedata::DataTag> Perks;

    [[nodiscard]] static UpgradableElement Empty() { return {}; }
    // Takes the last step for the highest, so the steps must stand by rising level. With a last
    // step of level 10, level 9 gives false and 10 gives true. The empty test comes first because
    // back() needs at least one step.
    [[nodiscard]] bool HasReachedMaxLevel(int level) const {
        return UpgradeSteps.empty() || level >= UpgradeSteps.back().Level;
    }
    [[nodiscard]] std::optional<UpgradeStep> TryGetUpgradeStepForLevel(int level) const;
    [[nodiscard]] bool HasMultiplierUpgradeOnLevel(int level) const;
};

enum class UpgradeState { None, Locked, Unlocked, UnlockedAndUpgradable, Maximized };
enum class NextLevelPerkUpgradeType { None, Unlock, Upgrade };

struct PerkLayoutData {
    std::string Title;
    std::string Description;
    std::optional<std::string> UpgradeElement;
    bool IsUnlocked = false;
    gamedata::DataTag DataTag;
    NextLevelPerkUpgradeType NextLevelUpgradeType{};
};

/// Where a rider or a board stands, for the screens.
struct UpgradeStepLayoutData {
    // The type is qualified because the field has the same name and would otherwise hide it within
    // this struct.
    economy::UpgradableElement UpgradableElement;
    UpgradeState State{};
    std::string Name;
    int UpgradeCoinCost = 0;
    int CurrentTokensAmount = 0;
    int UpgradeTokensCost = 0;
    int CurrentLevel = 0;
    float CurrentMultiplier = 0;
    int XpBonusAmount = 0;
    std::vector<PerkLayoutData> PerksLayoutData;
    bool NextLevelMultiplierChanges = false;
};

class IUpgradeService {
public:
    virtual ~IUpgradeService() = default;

    [[nodiscard]] virtual std::optional<UpgradeStepLayoutData> TryGetUpgradeLayoutData(DataTag element) const = 0;
    /// A refused upgrade takes nothing. `start` is where the experience flies from.
    virtual bool TryUpgradeBoard(DataTag board, Vec3 start) = 0;
    virtual bool TryUpgradeRider(DataTag rider, Vec3 start) = 0;
    [[nodiscard]] virtual const UpgradableElement& GetSelectedUpgradableRider() const = 0;

    // An element without a layout cannot be upgraded. The answer costs a whole layout each time
    // and holds only for the moment, so the result of the upgrade call still has to be looked at.
    [[nodiscard]] bool CanUpgrade(DataTag element) const {
        const auto layout = TryGetUpgradeLayoutData(element);
        return layout && layout->State == UpgradeState::UnlockedAndUpgradable;
    }
};

/// What upgrades need of the run, which lives a layer above.
class IUpgradeRunLink {
public:
    virtual ~IUpgradeRunLink() = default;
    /// The rider of the requested run.
    [[nodiscard]] virtual DataTag IntendedRider() const = 0;
    virtual void OnRiderUpgraded() = 0;
};

class UpgradeService final : public IUpgradeService {
public:
    using Dependencies =
        Needs<IUpgradeRunLink&, profile::IProfileService&, IBoardService&, IPlayerProgressionDataController&,
              IRiderNames&, IRiderService&, PerksCollection, IMetaEventBus&>;
    UpgradeService(IUpgradeRunLink& run, profile::IProfileService& profileService, IBoardService& boardService,
                   IPlayerProgressionDataController& progression, const IRiderNames& names,
                   const IRiderService& riderService, PerksCollection perks, IMetaEventBus& eventBus);

    std::optional<UpgradeStepLayoutData> TryGetUpgradeLayoutData(DataTag element) const override;
    bool TryUpgradeBoard(DataTag board, Vec3 start) override;
    bool TryUpgradeRider(DataTag rider, Vec3 start) override;
    const UpgradableElement& GetSelectedUpgradableRider() const override;

private:
    // Passed by value, so that the state and the perks of one layout can be worked out from the
    // same reading. Unless filled in, it means level 0 and locked.
    struct Standing {
        int Level = 0;
        bool Unlocked = false;
    };
    [[nodiscard]] Standing RiderStanding(DataTag rider) const;
    [[nodiscard]] Standing BoardStanding(DataTag board) const;
    [[nodiscard]] int Tokens(DataTag element) const;
    [[nodiscard]] bool CanPay(DataTag element, const UpgradeStep& step) const;
    [[nodiscard]] UpgradeState StateOf(const UpgradableElement& element, Standing standing,
                                       const UpgradeStep& step) const;
    [[nodiscard]] std::vector<PerkLayoutData> PerkLayouts(const UpgradableElement& element, Standing standing) const;
    /// Pays the next level's price and grants its experience and `levelUp` in one payment.
    bool TryUpgrade(DataTag element, Standing standing, Vec3 start, profile::XpSource source,
                    std::function<void()> levelUp);

    IUpgradeRunLink& _run;
    profile::IProfileService& _profileService;
    // A reference cannot be bound anew: the service works on this one profile object for its whole
    // life.
    profile::PlayerProfile& _profile;
    IBoardService& _boardService;
    IPlayerProgressionDataController& _progression;
    const IRiderNames& _names;
    PerksCollection _perks;
    IMetaEventBus& _eventBus;
    // Adding entries to a std::map leaves references to its other values valid, which matters for
    // an interface that hands out a reference to an element.
    std::map<DataTag, UpgradableElement> _upgradableElements;
};

[[nodiscard]] bool CheckForAnyRiderUpgrades(std::span<const Rider> riders, const IUpgradeService& upgradeService);

} // namespace kestrel::economy
