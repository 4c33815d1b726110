/*
 * Shows what a mystery box can hold, without granting any of it. An activation context that
 * carries a box goes from the screen to its presenter, which turns the box into one plain context
 * of texts, sprites and reward rows and hands that back to the screen's widgets. Both reward sets
 * take the same path: they are ordered by chance in a copy, then split into currency rows and
 * unlock portraits. The close button runs through the presenter too, which asks the screen's own
 * layout to hide it.
 */
#include "ui/screens/rewards/ScreenMysteryBoxContent.h"

#include "economy/boards/BoardService.h"
#include "economy/rewards/RewardConfigs.h"
#include "economy/riders/RiderService.h"
#include "engine/scene/ComponentServices.h"
#include "gamedata/Currencies.h"
#include "gamedata/Queries.h"
#include "ui/localization/LocalizationHelper.h"
#include "ui/sprites/UISpritesProvider.h"

namespace kestrel::ui {

namespace Keys = LocalizationHelper::MysteryBoxKeys;

void ScreenMysteryBoxContentPresenter::Present(const gamedata::MysteryBox& mysteryBox) {
    _screen.SetContext(GetContext(mysteryBox));
}

void ScreenMysteryBoxContentPresenter::Close() {
    _screen.OwnLayout().Hide(ScreenMysteryBoxContent::Tag);
}

MysteryBoxContentScreenContext
ScreenMysteryBoxContentPresenter::GetContext(const gamedata::MysteryBox& mysteryBox) const {
    // The clamp keeps both chances between 0 and 100 and their sum at 100: a value of 30 gives 70
    // for the regular set and 30 for the jackpot, and 130 gives 0 and 100.
    const int jackpot = std::clamp(mysteryBox.JackpotPercentage, 0, 100);
    return {
        .Icon =
            _uiSpritesProvider.GetSprite(_uiSpritesProvider.GetMysteryBoxSpriteReferences(mysteryBox.DataTag).Banner),
        .Name = Localization::GetString(Keys::GetKeyFromDataTag(mysteryBox.DataTag)),
        .GuaranteedRewards = GetRewardContexts(mysteryBox.Rewards, mysteryBox.DataTag, 100 - jackpot),
        .JackpotRewards = GetRewardContexts(mysteryBox.JackpotRewards, mysteryBox.DataTag, jackpot),
    };
}

MysteryRewardSetWidget::WidgetContext
ScreenMysteryBoxContentPresenter::GetRewardContexts(std::span<const gamedata::WeightedReward> rewards,
                                                    DataTag mysteryBox, int probability) const {
    // A stable sort of a copy: the game data's order decides the draws, and rows of equal chance keep theirs. (The
    // standard library's stable sort asks for a buffer in a way that this compiler rejects; the index breaks ties.)
    std::vector<std::pair<gamedata::WeightedReward, std::size_t>> order;
    for (const gamedata::WeightedReward& reward : rewards) {
        // The size before the append is the entry's position in the game data, so the indices run
        // 0, 1, 2 and no two entries compare equal.
        order.emplace_back(reward, order.size());
    }
    // Ascending by chance, then by position: chances 50, 20, 50 come out as 20 (index 1), 50
    // (index 0), 50 (index 2). The separators rely on this order, because it puts the rewards that
    // always come last.
    std::ranges::sort(order, {}, [](const auto& entry) { return std::pair(entry.first.Probability, entry.second); });
    std::vector<gamedata::WeightedReward> sorted;
    for (auto& [reward, index] : order) {
        sorted.push_back(std::move(reward));
    }

    MysteryRewardSetWidget::WidgetContext context{.Probability = probability};
    for (std::size_t index = 0; index < sorted.size(); ++index) {
        const gamedata::WeightedReward& reward = sorted[index];
        if (reward.RewardType == DataTags::Currencies::RiderUnlock) {
            // One unlock entry stands for the box's whole list of riders, so it adds a portrait
            // for each of them and no currency row.
            std::ranges::move(GetJackpotRiderContexts(mysteryBox), std::back_inserter(context.UnlockRewards));
        } else if (reward.RewardType == DataTags::Currencies::BoardUnlock) {
            std::ranges::move(GetJackpotBoardContexts(mysteryBox), std::back_inserter(context.UnlockRewards));
        } else {
            // The neighbour counts whatever its type, so a currency row before an unlock entry
            // still gets its separator. The last entry sees 0, which means that nothing follows.
            const int next = index + 1 < sorted.size() ? sorted[index + 1].Probability : 0;
            context.CurrencyRewards.push_back(GetMysteryRewardContext(reward, next));
        }
    }
    return context;
}

MysteryRewardWidget::WidgetContext
ScreenMysteryBoxContentPresenter::GetMysteryRewardContext(const gamedata::WeightedReward& reward,
                                                          int nextRewardProbability) const {
    const economy::CurrencyReference& currency =
        _currencyConfig.GetCurrencyConfig(Currencies::GetBaseCurrencyOrDefault(reward.RewardType));
    // Rewards that may each come are joined by "or"; one that always comes is announced by "and".
    std::string separator;
    // A chance of 40 before one of 60 gives "or", and 40 before 100 gives "and". A reward of 100
    // gets no separator, nor does the last one, whose next chance is 0.
    if (nextRewardProbability >= 1 && reward.Probability < 100) {
        separator = Localization::GetString(nextRewardProbability > 99 ? Keys::AndSeparator : Keys::OrSeparator);
    }
    return {.Name = Localization::GetString(currency.CurrencyLocalizationKey),
            .Icon = _uiSpritesProvider.GetSprite(currency.Icon),
            .Amount = gamedata::RewardExtensions::ToFormattedString(reward),
            .SeparatorText = std::move(separator)};
}

std::vector<MysteryRewardPortraitWidget::WidgetContext>
ScreenMysteryBoxContentPresenter::GetJackpotRiderContexts(DataTag box) const {
    std::vector<MysteryRewardPortraitWidget::WidgetContext> riders;
    // Being in the box's list does not settle ownership here: each rider is asked for separately,
    // and the answer goes into IsUnlocked.
    for (const DataTag rider : _riderService.GetAllUnlockedRidersForMysteryBox(box)) {
        riders.push_back(
            {.Name = _riderService.GetRiderName(rider),
             .Sprite = _uiSpritesProvider.GetSprite(_uiSpritesProvider.GetRiderSpriteReferences(rider).Icon),
             .IsUnlocked = _riderService.IsRiderUnlocked(rider)});
    }
    return riders;
}

std::vector<MysteryRewardPortraitWidget::WidgetContext>
ScreenMysteryBoxContentPresenter::GetJackpotBoardContexts(DataTag box) const {
    std::vector<MysteryRewardPortraitWidget::WidgetContext> boards;
    for (const DataTag board : _boardService.GetAllUnlockedBoardsForMysteryBox(box)) {
        // Boards are shown by picture alone, so Name keeps its default.
        boards.push_back({.Sprite = _uiSpritesProvider.GetSprite(_boardService.GetBoardAsset(board).SelectionIcon),
                          .IsUnlocked = _boardService.IsBoardUnlocked(board)});
    }
    return boards;
}

ScreenMysteryBoxContentPresenter& ScreenMysteryBoxContent::Presenter() const {
    // A screen made by the default constructor has no presenter. Using one fails here with the
    // name of the missing type instead of dereferencing null.
    if (!_presenter) {
        detail::ThrowMissingService(typeid(ScreenMysteryBoxContentPresenter));
    }
    return *_presenter;
}

void ScreenMysteryBoxContent::ApplyContext(const UIActivationContext& context) {
    // A context of another type is ignored and leaves the widgets as they are.
    if (const auto* box = dynamic_cast<const ScreenMysteryBoxContentActivationContext*>(&context)) {
        Presenter().Present(box->MysteryBox);
    }
}

void ScreenMysteryBoxContent::SetContext(const MysteryBoxContentScreenContext& screenContext) {
    _icon->Sprite = screenContext.Icon;
    _name->SetText(screenContext.Name);
    _guaranteedRewardSetWidget->SetContext(screenContext.GuaranteedRewards);
    _jackpotRewardSetWidget->SetContext(screenContext.JackpotRewards);
}

void ScreenMysteryBoxContent::OnCloseButton() {
    Presenter().Close();
}

void ScreenMysteryBoxContent::OnEnable() {
    // The handler captures this screen, so the subscription lasts only from here to OnDisable.
    _closeClick = _closeButton->Clicked.Subscribe([this] { OnCloseButton(); });
}

void ScreenMysteryBoxContent::OnDisable() {
    _closeClick = {};
}

} // namespace kestrel::ui
