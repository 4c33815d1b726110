/*
 * Listens for changes to the player's progress and posts an analytics event for each. Initialize
 * hooks it up to two sources: the level service's own events for experience and level-ups, and the
 * meta event bus for unlocks and upgrades. The wallet report hangs on no event and goes out when a
 * caller asks for it.
 */
#include "run/analytics/ProfileAnalyticsService.h"

#include "analytics/events/GameEvents.h"
#include "engine/base/Enum.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"

namespace kestrel::run {

using namespace analytics;

namespace {

const char* GetEventType(DataTag tag) {
    if (BelongsToNamespace(tag, DataTagNamespace::Character)) {
        return "rider";
    }
    // An asset from any other namespace is still reported, under "unknown".
    return BelongsToNamespace(tag, DataTagNamespace::Boards) ? "board" : "unknown";
}

} // namespace

// The bus is shared and can outlive this object, so the handlers must come off here; otherwise it
// would go on calling into a destroyed service.
ProfileAnalyticsService::~ProfileAnalyticsService() {
    _metaEventBus->Unsubscribe(this, &ProfileAnalyticsService::OnUnlockEvent);
    _metaEventBus->Unsubscribe(this, &ProfileAnalyticsService::OnUpgradeEvent);
}

void ProfileAnalyticsService::Initialize() {
    _onXp = _levelService.OnAddXpEvent.Subscribe(
        [this](int amount, profile::XpSource source) { SendXpEvent(amount, source); });
    _onLevelUp = _levelService.OnLevelUpEvent.Subscribe([this] {
        // The stored level is reported plus one, so a stored 4 goes out as 5. SendXpEvent shifts
        // its level index in the same way.
        AnalyticsPostEventHelper::PostLevelUpEvent(
            LevelUpParameters().SetLevel(SaturatingSum(_playerProfile.ProgressionProfile().Level(), 1)));
    });
    _metaEventBus->Subscribe(this, &ProfileAnalyticsService::OnUnlockEvent);
    _metaEventBus->Subscribe(this, &ProfileAnalyticsService::OnUpgradeEvent);
}

void ProfileAnalyticsService::PostEconomyInventoryEvent() const {
    const auto& labels = DataTags::DataTagLabelMap();
    OrderedMap<std::string, int> balances;
    for (const profile::CurrencyPair& entry : _playerProfile.ShopProfile().Wallet()) {
        const auto label = labels.find(entry.DataTag);
        // The check against end must come before label->second is read. When two entries share a
        // label, the first one's count is kept.
        if (Currencies::CurrencyExists(entry.DataTag) && label != labels.end() && !balances.contains(label->second)) {
            balances.Append(label->second, entry.Count);
        }
    }
    AnalyticsPostEventHelper::PostEcnInventoryEvent(EcnInventoryParameters().SetItmBalance(balances));
}

// The current experience is the service's total less this gain: with a total of 120 and a gain of
// 20 it reports 100.
void ProfileAnalyticsService::SendXpEvent(int xpAmount, profile::XpSource source) const {
    AnalyticsPostEventHelper::PostLevelXpGainEvent(LevelXpGainParameters()
                                                       .SetLevel(SaturatingSum(_levelService.LevelIndex(), 1))
                                                       .SetXp(xpAmount)
                                                       .SetSource(EnumName(source))
                                                       .SetCurrentXp(SaturatingDifference(_levelService.XP(), xpAmount))
                                                       .SetNextLevelXp(_levelService.GetXpRemainingToNextLevel()));
}

void ProfileAnalyticsService::OnUnlockEvent(const UnlockEvent& event) {
    AnalyticsPostEventHelper::PostAssetUnlockedEvent(
        AssetUnlockedParameters().SetType(GetEventType(event.Datatag)).SetName(event.Name));
}

void ProfileAnalyticsService::OnUpgradeEvent(const UpgradeEvent& event) {
    AnalyticsPostEventHelper::PostAssetLvlUpEvent(
        AssetLvlUpParameters().SetType(GetEventType(event.Datatag)).SetName(event.Name).SetLevel(event.Level));
}

} // namespace kestrel::run
