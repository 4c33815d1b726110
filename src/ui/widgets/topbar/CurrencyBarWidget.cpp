/*
 * Writes currency amounts and progression values into the labels and sliders of one bar, finding
 * its entries by tag. UpdateWidget fills everything from the profile and the level service, while
 * the other methods change single entries as rewards arrive. A new level can be held back in
 * CachedLevel by UpdateProgress until UpdateCachedLevels shows it.
 */
#include "ui/widgets/topbar/CurrencyBarWidget.h"

#include "economy/rewards/CurrencyPresenter.h"
#include "engine/base/Format.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/DataTags.h"
#include "profile/level/PlayerLevelService.h"
#include "ui/localization/CountFormat.h"

namespace kestrel::ui {
namespace {

void ShowAmount(const CurrencyBarWidget::ProgressionTuple& bar, int current, int target) {
    // A target of 0 has no share to work out and would divide by zero, so the bar stands full,
    // with the maximum text or, without one, the bare amount.
    if (target == 0) {
        bar.Slider->SetValue(1);
        bar.ProgressionLabel->SetText(bar.MaxProgressionText.empty() ? ToText(current)
                                                                     : Localization::GetString(bar.MaxProgressionText));
        return;
    }
    // Both are cast first, as 30 of 40 would be 0 in whole numbers and not 0.75.
    bar.Slider->SetValue(static_cast<float>(current) / static_cast<float>(target));
    bar.ProgressionLabel->SetText(CountFormat(current, target));
    if (bar.ImageOverflow) {
        bar.ImageOverflow->SetEnabled(current >= target);
    }
}

} // namespace

// Counters are searched before bars, and the first entry with the tag wins.
Ref<UIRect> CurrencyBarWidget::GetAnchor(DataTag tag) const {
    if (const auto counter = std::ranges::find(_currencyTuples, tag, &CurrencyTuple::CurrencyTag);
        counter != _currencyTuples.end()) {
        return counter->Anchor;
    }
    const auto bar = std::ranges::find(_progressionTuples, tag, &ProgressionTuple::StatTag);
    return bar != _progressionTuples.end() ? bar->Anchor : nullptr;
}

void CurrencyBarWidget::UpdateWidget(profile::PlayerProfile& profile) {
    for (const CurrencyTuple& counter : _currencyTuples) {
        counter.Label->SetText(ToText(economy::CurrencyPresenter::ReadCurrency(counter.CurrencyTag, profile), "N0"));
    }
    // Until the level-up screen takes a pending level-up, the bar stands full at the level before it.
    const auto [level, xp, required] = _levelService->HeldAtLevel(_levelService->LevelIndex(), _levelService->XP());
    // The three flags are off, so the level label changes at once and no animation starts.
    UpdateProgress(DataTags::PlayerStats::XP, level, xp, required, false, false, false);
}

void CurrencyBarWidget::UpdateCurrency(DataTag currency, int value) {
    // Goes through the whole list, so that several counters of one currency stay in step.
    for (const CurrencyTuple& counter : _currencyTuples) {
        if (counter.CurrencyTag == currency) {
            counter.Label->SetText(ToText(value, "N0"));
        }
    }
}

void CurrencyBarWidget::UpdateProgress(DataTag progression, int level, int current, int target, bool cacheLevel,
                                       bool triggerAnimations, bool levelUpgrade) {
    for (ProgressionTuple& bar : _progressionTuples) {
        if (bar.StatTag != progression) {
            continue;
        }
        // The slider and amount below change in either case; only the level's number waits.
        if (cacheLevel) {
            bar.CachedLevel = level;
        } else {
            // Levels count from 0 but are shown from 1, so level 4 reads 5; the sum saturates and
            // cannot overflow.
            bar.LevelLabel->SetText(ToText(SaturatingSum(level, 1)));
        }
        // Needs both flags, a trigger's name and an animator, which is optional.
        if (levelUpgrade && triggerAnimations && !bar.LevelUpTrigger.empty() && _animator) {
            _animator->SetTrigger(bar.LevelUpTrigger);
        }
        ShowAmount(bar, current, target);
    }
}

void CurrencyBarWidget::UpdateCachedLevels() {
    for (ProgressionTuple& bar : _progressionTuples) {
        // The exchange empties the cache as it reads it, so a second call leaves the label alone.
        if (const int level = std::exchange(bar.CachedLevel, 0); level != 0) {
            bar.LevelLabel->SetText(ToText(SaturatingSum(level, 1)));
        }
    }
}

void CurrencyBarWidget::ShowProgress(DataTag progression, int addition) {
    for (const ProgressionTuple& bar : _progressionTuples) {
        if (bar.StatTag == progression) {
            bar.AdditionLabel->SetText(Format("+{0}", addition));
            if (_animator) {
                _animator->SetTrigger(bar.ProgressTrigger);
            }
        }
    }
}

void CurrencyBarWidget::ShowProgressCurrency(DataTag tag, bool visibility) {
    for (const ProgressionTuple& bar : _progressionTuples) {
        if (bar.StatTag == tag) {
            bar.Root->SetActive(visibility);
        }
    }
}

} // namespace kestrel::ui
