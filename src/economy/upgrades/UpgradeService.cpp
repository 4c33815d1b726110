/*
 * Upgrades riders and boards for tokens and coins, and describes their current step for display.
 * The constructor puts both kinds into one map by tag, so the rules for state, prices and perks
 * are written once; only the level and the unlock flag come from different profiles, read into a
 * `Standing`. `StateOf` decides both what the layout shows and whether an upgrade may be paid for.
 * The public upgrade methods read the standing first, pay through `TryUpgrade`, and raise their
 * event only once that has succeeded.
 */
#include "economy/upgrades/UpgradeService.h"

#include "core/logging/Logs.h"
#include "economy/boards/BoardService.h"
#include "economy/currencies/PlayerProgressionDataController.h"
#include "economy/payments/Payment.h"
#include "economy/perks/PerkContainer.h"
#include "economy/riders/RiderService.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "gamedata/Queries.h"

namespace kestrel::economy {

std::optional<UpgradeStep> UpgradableElement::TryGetUpgradeStepForLevel(int level) const {
    return UpgradeExtensions::TryGetUpgradeStepForLevel(UpgradeSteps, level);
}

// Searches only the steps that `GetMultiplierUpgradeSteps` returns, so a level whose step is not
// among them gives false.
bool UpgradableElement::HasMultiplierUpgradeOnLevel(int level) const {
    return UpgradeExtensions::TryGetUpgradeStepForLevel(UpgradeExtensions::GetMultiplierUpgradeSteps(UpgradeSteps),
                                                        level)
        .has_value();
}

UpgradeService::UpgradeService(IUpgradeRunLink& run, profile::IProfileService& profileService,
                               IBoardService& boardService, IPlayerProgressionDataController& progression,
                               const IRiderNames& names, const IRiderService& riderService, PerksCollection perks,
                               IMetaEventBus& eventBus)
    : _run(run),
      _profileService(profileService),
      _profile(profileService.PlayerProfile()),
      _boardService(boardService),
      _progression(progression),
      _names(names),
      _perks(std::move(perks)),
      _eventBus(eventBus) {
    // No method below adds to the map, so a rider or board that the services gain later has no
    // upgrades here.
    for (const Rider& rider : riderService.GetAllRiders()) {
        _upgradableElements[rider.DataTag] = {rider.DataTag, rider.RiderUpgradeSteps, rider.Perks};
    }
    for (const BoardData& board : boardService.GetAllBoards()) {
        // A board names a single perk where an element holds a list. The count of 0 or 1 turns
        // `DataTag::None` into an empty list and any other tag into a list of one.
        _upgradableElements[board.DataTag] = {board.DataTag, board.UpgradeSteps,
                                              std::vector<DataTag>(board.Perk == DataTag::None ? 0 : 1, board.Perk)};
    }
}

// The standing is a copy, so it still holds the old level after an upgrade has changed the
// profile. The upgrade methods rely on this when they work out the new level.
UpgradeService::Standing UpgradeService::RiderStanding(DataTag rider) const {
    return {_profile.RidersProfile().GetRiderLevel(rider), _profile.RidersProfile().IsRiderUnlocked(rider)};
}

UpgradeService::Standing UpgradeService::BoardStanding(DataTag board) const {
    const profile::BoardProfile entry = _profile.PlayerBoardsProfile().GetBoardProfile(board);
    return {entry.Level, entry.IsUnlocked};
}

int UpgradeService::Tokens(DataTag element) const {
    return _profile.ShopProfile().GetOrAddCurrency(Currencies::GetTokenCurrencyOrDefault(element)).Count;
}

// Both prices must be covered, and an exact match is enough: 10 tokens and 100 coins pay for a
// step that costs just that.
bool UpgradeService::CanPay(DataTag element, const UpgradeStep& step) const {
    return Tokens(element) >= step.TokenCost && _profile.CurrencyProfile().Coins() >= step.CoinCost;
}

// The order of the tests decides the result. An element with at most one step has nothing to
// upgrade to and is `None` even while locked, a locked one is `Locked` however much the player
// owns, and at the highest level the price no longer matters.
UpgradeState UpgradeService::StateOf(const UpgradableElement& element, Standing standing,
                                     const UpgradeStep& step) const {
    if (element.UpgradeSteps.size() <= 1) {
        return UpgradeState::None;
    }
    if (!standing.Unlocked) {
        return UpgradeState::Locked;
    }
    if (element.HasReachedMaxLevel(standing.Level)) {
        return UpgradeState::Maximized;
    }
    return CanPay(element.DataTag, step) ? UpgradeState::UnlockedAndUpgradable : UpgradeState::Unlocked;
}

std::vector<PerkLayoutData> UpgradeService::PerkLayouts(const UpgradableElement& element, Standing standing) const {
    // The sum saturates because a damaged profile may hold the greatest int, where a plain + 1
    // would overflow.
    const int next = SaturatingSum(standing.Level, 1);
    std::vector<PerkLayoutData> layouts;
    for (const DataTag tag : PerkContainer::GetSortedPerks(element.Perks, _perks)) {
        const IPerk& perk = PerkContainer::GetPerk(tag);
        // Unlocking is tested first, so a perk that both unlocks and upgrades at the next level is
        // reported as `Unlock`. At level 4, `next` is 5: a perk unlocked at 5 gives `Unlock`, and
        // one that only lists 5 among its upgrades gives `Upgrade`.
        const auto change = perk.UnlockLevel(_perks) == next                         ? NextLevelPerkUpgradeType::Unlock
                            : std::ranges::count(perk.GetUpgrades(_perks), next) > 0 ? NextLevelPerkUpgradeType::Upgrade
                                                                                     : NextLevelPerkUpgradeType::None;
        // The perks of a locked element are all shown as locked, whatever level is stored for it.
        layouts.push_back({perk.Title(), perk.Description(), perk.UpgradeElement(),
                           standing.Unlocked && perk.IsUnlocked(_perks, standing.Level), perk.DataTag(), change});
    }
    return layouts;
}

std::optional<UpgradeStepLayoutData> UpgradeService::TryGetUpgradeLayoutData(DataTag tag) const {
    // The namespace of the tag decides which profile is read. A tag of neither kind is turned away
    // quietly, while a rider or board that is missing from the map is logged.
    const bool rider = BelongsToNamespace(tag, DataTagNamespace::Character);
    if (!rider && !BelongsToNamespace(tag, DataTagNamespace::Boards)) {
        return std::nullopt;
    }
    const auto found = _upgradableElements.find(tag);
    if (found == _upgradableElements.end()) {
        Logs::Game().Warning(fmt::format("No upgrade data found for Datatag {}", tag));
        return std::nullopt;
    }
    const UpgradableElement& element = found->second;
    const Standing standing = rider ? RiderStanding(tag) : BoardStanding(tag);
    std::optional<UpgradeStep> step = element.TryGetUpgradeStepForLevel(standing.Level);
    if (!step && !element.UpgradeSteps.empty()) {
        // A stored level beyond the steps, as a damaged profile may hold, is shown as the nearest step.
        Logs::Game().Warning(fmt::format("No upgrade step data found for Datatag {} at level {}", tag, standing.Level));
        // Relies on the first step having the lowest level and the last the highest. With steps 1
        // to 10, level 0 is shown as step 1 and level 14 as step 10.
        step = standing.Level < element.UpgradeSteps.front().Level ? element.UpgradeSteps.front()
                                                                   : element.UpgradeSteps.back();
    }
    // Only an element with no steps at all is still without one here.
    if (!step) {
        return std::nullopt;
    }
    // Level, costs and multiplier are those of the step, so after the fallback above they describe
    // the substitute, while the perks and the next-level flag still go by the stored level.
    return UpgradeStepLayoutData{
        .UpgradableElement = element,
        .State = StateOf(element, standing, *step),
        .Name = rider ? _names.LocalizedName(tag) : _boardService.GetBoardOrDefaultName(tag),
        .UpgradeCoinCost = step->CoinCost,
        .CurrentTokensAmount = Tokens(tag),
        .UpgradeTokensCost = step->TokenCost,
        .CurrentLevel = step->Level,
        .CurrentMultiplier = step->Multiplier,
        .XpBonusAmount = step->XPBonus,
        .PerksLayoutData = PerkLayouts(element, standing),
        .NextLevelMultiplierChanges = element.HasMultiplierUpgradeOnLevel(SaturatingSum(standing.Level, 1)),
    };
}

// Does what riders and boards have in common. The caller supplies the standing it has read and, in
// `levelUp`, the one change that differs: how the new level is written to the profile.
bool UpgradeService::TryUpgrade(DataTag tag, Standing standing, Vec3 start, profile::XpSource source,
                                std::function<void()> levelUp) {
    const auto found = _upgradableElements.find(tag);
    if (found == _upgradableElements.end()) {
        Logs::Game().Warning(fmt::format("No {} data found with Datatag {}",
                                         source == profile::XpSource::RiderUpgrade ? "rider" : "board", tag));
        return false;
    }
    // Unlike the layout, this does not fall back to the nearest step: a stored level without a
    // step cannot be upgraded, so no price is taken for it.
    const std::optional<UpgradeStep> step = found->second.TryGetUpgradeStepForLevel(standing.Level);
    if (!step || StateOf(found->second, standing, *step) != UpgradeState::UnlockedAndUpgradable) {
        return false;
    }
    const int bonus = step->XPBonus;
    const Payment payment{
        .Refused = fmt::format("The upgrade of {} is not made", tag),
        .Prices = {WalletPrice(_progression, _profile.ShopProfile(), Currencies::GetTokenCurrencyOrDefault(tag),
                               step->TokenCost),
                   WalletPrice(_progression, _profile.ShopProfile(), DataTags::Currencies::Coin, step->CoinCost)},
        .Grants = {{.Name = "experience",
                    .Prepare = [bonus]() -> std::optional<std::string> {
                        // A negative bonus yields a reason for refusal, and an empty result means
                        // that there is none. A bonus of 0 passes.
                        if (bonus < 0) {
                            return fmt::format("its experience bonus is {}", bonus);
                        }
                        return std::nullopt;
                    },
                    .Give = [this, bonus, start,
                             source] { _progression.AddXPWithInterpolationFromPosition(bonus, start, source); }},
                   {.Name = "level", .Give = std::move(levelUp)}},
        .Save = [this] { _profileService.WriteIfDirty(); },
    };
    // Any outcome other than `Paid` counts as no upgrade, and the callers then raise no event.
    return Pay(payment, Logs::Game()) == PaymentOutcome::Paid;
}

bool UpgradeService::TryUpgradeRider(DataTag rider, Vec3 start) {
    const Standing standing = RiderStanding(rider);
    // Writes the level as the old one plus one, so 4 becomes 5, from the standing captured by
    // value. For boards, `LevelUp` does the counting instead.
    if (!TryUpgrade(rider, standing, start, profile::XpSource::RiderUpgrade, [this, rider, standing] {
            _profile.RidersProfile().SetRiderLevel(rider, SaturatingSum(standing.Level, 1));
        })) {
        return false;
    }
    // Reached only after the payment. `standing` still holds the old level, so the event adds one
    // to it.
    _run.OnRiderUpgraded();
    _eventBus.Raise(
        UpgradeEvent{.Datatag = rider, .Name = _names.PlainName(rider), .Level = SaturatingSum(standing.Level, 1)});
    return true;
}

bool UpgradeService::TryUpgradeBoard(DataTag board, Vec3 start) {
    const Standing standing = BoardStanding(board);
    if (!TryUpgrade(board, standing, start, profile::XpSource::BoardUpgrade,
                    [this, board] { _profile.PlayerBoardsProfile().LevelUp(board); })) {
        return false;
    }
    _eventBus.Raise(UpgradeEvent{.Datatag = board,
                                 .Name = _boardService.GetBoardOrDefaultName(board),
                                 .Level = SaturatingSum(standing.Level, 1)});
    return true;
}

const UpgradableElement& UpgradeService::GetSelectedUpgradableRider() const {
    // Static because a reference to it is returned; a local element would be gone by the time the
    // caller used it.
    static const UpgradableElement empty;
    const auto found = _upgradableElements.find(_run.IntendedRider());
    if (found == _upgradableElements.end()) {
        Logs::Game().Error(fmt::format("No data found for selected rider {}. Returning Empty", _run.IntendedRider()));
        return empty;
    }
    return found->second;
}

bool CheckForAnyRiderUpgrades(std::span<const Rider> riders, const IUpgradeService& upgradeService) {
    // An empty list needs no early return, since `any_of` gives false for it. Otherwise the search
    // stops at the first rider that can be upgraded.
    if (riders.empty()) {
        Logs::Game().Error("No Riders was found in the Rider Collection");
    }
    return std::ranges::any_of(riders, [&](const Rider& rider) { return upgradeService.CanUpgrade(rider.DataTag); });
}

} // namespace kestrel::economy
