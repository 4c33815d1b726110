/*
 * Builds and restyles the button of a ladder step. A step first instantiates one of two button
 * patterns, then each SetContext call adds a reward to it, and SetState colours the whole for the
 * reward's state. Calls go down from the step to its button and on to the rewards, while taps
 * travel back up as signals that the button and the step each raise again. SetState belongs after
 * the rewards are added, because the claimed look reaches only the rewards present at that moment.
 */
#include "ui/screens/ladders/LadderWidgets.h"

#include "engine/base/Format.h"
#include "engine/canvas/Canvas.h"
#include "gamedata/Currencies.h"
#include "gamedata/DataTags.h"
#include "ui/localization/Localization.h"

namespace kestrel::ui {

namespace {

bool IsAvailable(RewardState state) {
    return state == RewardState::Available || state == RewardState::AvailableLatest;
}
bool IsClaimed(RewardState state) {
    return state == RewardState::Claimed || state == RewardState::ClaimedLatest;
}

void Show(const Ref<SceneObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

constexpr Color Faded{1, 1, 1, 0.5f};

} // namespace

void ShowClaimed(std::initializer_list<Ref<Graphic>> backings, std::initializer_list<Ref<Image>> pictures) {
    // Null entries are skipped, so callers can pass their optional graphics without checking them
    // first.
    for (const Ref<Graphic>& backing : backings) {
        if (backing) {
            backing->SetEnabled(false);
        }
    }
    for (const Ref<Image>& picture : pictures) {
        if (picture) {
            picture->Tint = Faded;
        }
    }
}

std::string LadderRewardText(DataTag rewardCurrencyType, std::string_view localizationKey, int amount) {
    // A key wins over the amount, which is then not shown at all. Without a key, an amount of 5
    // reads "+5" for the run bonus and "5" for any other currency.
    if (!localizationKey.empty()) {
        return Localization::GetString(localizationKey);
    }
    if (rewardCurrencyType == DataTags::Currencies::GlobalRunBonus) {
        return Format("+{0}", amount);
    }
    return std::to_string(amount);
}

void ScoreTierReward::Init(DataTag rewardTag, std::string_view localizedText,
                           const std::shared_ptr<Sprite>& currencySprite, const std::shared_ptr<Sprite>& portraitSprite,
                           Color color, Color glowColor) {
    _rewardType = rewardTag;
    _rewardLocalizationText->SetText(localizedText);
    if (_currencyImage) {
        // With no sprite the image is switched off, so it does not draw an empty picture.
        _currencyImage->SetEnabled(currencySprite != nullptr);
        _currencyImage->Sprite = currencySprite;
    }
    SetPortrait(portraitSprite);
    if (_backgroundImage) {
        _backgroundImage->Tint = color;
    }
    if (_imageGlow) {
        _imageGlow->Tint = glowColor;
    }
}

void ScoreTierReward::SetPortrait(const std::shared_ptr<Sprite>& sprite) {
    if (_portraitImage) {
        _portraitImage->Sprite = sprite;
        _portraitImage->SetEnabled(sprite != nullptr);
    }
}

void ScoreTierReward::StateClaimed() {
    ShowClaimed({_backgroundImage, _imageGlow}, {_portraitImage, _currencyImage});
}

void LadderRewardWidget::Awake() {
    // The design size is measured once. SetContext calls this method too, so the size is known
    // even when a context arrives early, and a later call cannot overwrite the size that the
    // rewards have built up since.
    if (_imageGraphics && !_sized) {
        _size = _imageGraphics->Object().GetComponent<UIRect>()->SizeDelta();
        _sized = true;
    }
}

void LadderRewardWidget::OnEnable() {
    _claimClick = ClaimRewardButton->Clicked.Subscribe([this] { OnClaimButtonClickEvent.Raise(); });
    if (InfoButton) {
        _infoClick = InfoButton->Clicked.Subscribe([this] { OnInfoButtonClickEvent.Raise(); });
    }
}

void LadderRewardWidget::OnDisable() {
    _claimClick = {};
    _infoClick = {};
}

void LadderRewardWidget::SetContext(const WidgetContext& context) {
    Awake();
    if (InfoButton) {
        InfoButton->Object().SetActive(context.ShowInfoButton);
    }
    // The row is found by base currency, but the reward keeps the full tag, which SetPortrait
    // later compares exactly. When no row matches, or its template is empty, no reward is added
    // and the size stays as it was.
    const DataTag base = gamedata::Currencies::GetBaseCurrencyOrDefault(context.RewardCurrencyType);
    const auto row = std::ranges::find_if(_currencyToTierWidgets,
                                          [base](const CurrencyToReward& entry) { return entry.Currency == base; });
    if (row != _currencyToTierWidgets.end() && row->ScoreTier) {
        const Ref<ScoreTierReward> tier = Instantiate(row->ScoreTier, _rewardParent);
        tier->Object().SetActive(true);
        tier->Init(context.RewardCurrencyType,
                   LadderRewardText(context.RewardCurrencyType, context.LocalizationKey, context.Amount),
                   context.CurrencyIcon, context.PortraitIcon, row->Color, row->GlowColor);
        // The first reward replaces the template's width; each further one widens the button.
        _size.x = _rewardWidgets.empty() ? row->Size.x : _size.x + row->Size.x;
        // Widths add up while the height takes the largest, the template's own included. On a 200
        // by 90 template, rewards of 100 by 80 and 60 by 120 give 160 by 120.
        _size.y = std::max(_size.y, row->Size.y);
        _rewardWidgets.push_back(tier);
    }
    if (_imageGraphics) {
        _imageGraphics->Object().GetComponent<UIRect>()->SetSizeDelta(_size);
    }
}

void LadderRewardWidget::SetPortrait(DataTag rewardType, const std::shared_ptr<Sprite>& sprite) {
    for (const Ref<ScoreTierReward>& reward : _rewardWidgets) {
        if (reward->RewardType() == rewardType) {
            reward->SetPortrait(sprite);
        }
    }
}

void LadderRewardWidget::SetState(RewardState state) {
    const bool claimed = IsClaimed(state);
    const bool available = IsAvailable(state);
    if (_imageGraphics) {
        _imageGraphics->Fill = claimed ? _fillButtonClaimed : _fillButtonAvailable;
    }
    Show(_imageStatus, available);
    Show(_availableFocus, available);
    if (_imageClaimedStatus) {
        // One image serves as both lock and tick. It is hidden for None and for the available
        // states, although a sprite is still assigned then.
        const bool marked = claimed || state == RewardState::Locked;
        _imageClaimedStatus->SetEnabled(marked);
        _imageClaimedStatus->Sprite = claimed ? _spriteCheckmark : _spriteLocked;
    }
    // None keeps the button tappable along with the available states; locked and claimed turn it
    // off.
    ClaimRewardButton->Interactable = state == RewardState::None || available;
    if (available && _animatorGraphics) {
        _animatorGraphics->SetTrigger("Bounce");
    }
    // Claimed is treated as a final look: the other states leave the edges and the rewards' tints
    // untouched.
    if (claimed) {
        for (const Ref<Graphic>& edge : {_imageShadowGraphics, _imageOutline}) {
            if (edge) {
                edge->SetEnabled(false);
            }
        }
        for (const Ref<ScoreTierReward>& reward : _rewardWidgets) {
            reward->StateClaimed();
        }
    }
}

void LadderRewardWidget::SetOfflineIconEnabled(bool enabled) {
    Show(_offlineIcon, enabled);
}

void LadderRewardsContentWidget::SetRewardWidgetType(int rewardsLength) {
    // Lengths of 0 and 1 both take the single pattern; only 2 and above take the multiple one.
    const Ref<LadderRewardWidget>& pattern = rewardsLength > 1 ? _rewardWidgetMultiple : _rewardWidgetSingle;
    _rewardWidget = Instantiate(pattern, _rewardRoot ? _rewardRoot : Ref<SceneObject>(Object()));
    _rewardWidget->Object().SetActive(true);
    _claim = _rewardWidget->OnClaimButtonClickEvent.Subscribe([this] { OnClaimButtonClickEvent.Raise(); });
    _info = _rewardWidget->OnInfoButtonClickEvent.Subscribe([this] { OnInfoButtonClickEvent.Raise(); });
}

void LadderRewardsContentWidget::SetContext(const WidgetContext& context) {
    _textScore->SetText(context.Score);
    if (_rewardWidget) {
        _rewardWidget->SetContext(context.RewardWidgetContext);
    }
}

void LadderRewardsContentWidget::SetPortrait(DataTag rewardType, const std::shared_ptr<Sprite>& sprite) {
    if (_rewardWidget) {
        _rewardWidget->SetPortrait(rewardType, sprite);
    }
}

void LadderRewardsContentWidget::SetState(RewardState state) {
    _state = state;
    // For the rail, None counts as not reached, just like Locked. The flags are built so that
    // exactly one of empty, half full and full applies: Locked gives empty, ClaimedLatest gives
    // half full with the gradient, and Claimed gives full.
    const bool reached = state != RewardState::None && state != RewardState::Locked;
    const bool latest = state == RewardState::ClaimedLatest || state == RewardState::AvailableLatest;
    if (_imageBackground) {
        _imageBackground->Fill = reached ? _fillAvailable : _fillLocked;
    }
    Show(_imageRecentGradient, latest);
    Show(_imageEmpty, !reached);
    Show(_imageHalfFull, latest);
    Show(_imageFull, reached && !latest);
    if (_textScoreRequirement) {
        // Only Locked dims the score; None keeps it at full strength even though its rail is
        // empty.
        _textScoreRequirement->Alpha = state == RewardState::Locked ? 0.5f : 1.0f;
    }
    if (_rewardWidget) {
        _rewardWidget->SetState(state);
    }
}

void LadderRewardsContentWidget::SetOfflineIconEnabled(bool enabled) {
    if (_rewardWidget) {
        _rewardWidget->SetOfflineIconEnabled(enabled);
    }
}

void LadderRewardsContentWidget::Reset() {
    SetOfflineIconEnabled(false);
}

} // namespace kestrel::ui
