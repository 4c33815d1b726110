/*
 * Fills home's entry to the season pass and passes on its clicks. The presenter brings the season
 * up to date, then gives the widget its progress, title, marker and lock state, or hides it when
 * there is no season. The widget remembers the lock state to decide whether a click goes out.
 */
#include "ui/screens/season/SeasonPassHomeWidget.h"

#include "economy/season/SeasonPassService.h"
#include "economy/unlocks/UnlockService.h"
#include "engine/base/Format.h"
#include "engine/scene/SceneObject.h"
#include "gamedata/DataTags.h"
#include "ui/localization/Localization.h"
#include "ui/localization/LocalizationHelper.h"

namespace kestrel::ui {

void SeasonPassHomeWidget::SetContext(const Context& context) {
    _title->SetText(context.Title);
    _breadcrumb->SetActive(context.ShowBreadcrumb);
    // Kept beside the button's own flag because OnClick is public and can be called without the
    // button.
    _interactable = context.Interactable;
    // Greyed until the season pass unlocks.
    _button->Interactable = context.Interactable;
    _lockedText->Object().SetActive(!context.Interactable);
    if (!context.Interactable) {
        const std::string level =
            economy::UnlocksCollectionHelper::GetUnlockText(DataTags::UnlockEntries::SeasonPass, *_unlocks);
        _lockedText->SetText(Format(Localization::GetString("ui.tooltip.unlocks_at_level"), level));
    }
}

void SeasonPassHomeWidget::OnClick() {
    if (_interactable) {
        OnClickEvent.Raise();
    }
}

void SeasonPassHomeWidget::OnEnable() {
    _click = _button->Clicked.Subscribe([this] { OnClick(); });
}

void SeasonPassHomePresenter::Refresh() {
    // Has to precede the read, or the entry could show a season that is already over.
    _seasonPassService.RefreshSeason();
    const std::optional<economy::SeasonPassModel> model = _seasonPassService.TryGetModel();
    if (!model) {
        _widget->SetActive(false);
        return;
    }
    RefreshProgressBar(*model);
    _widget->SetContext({Localization::GetString(model->Title), model->HasAvailableReward(),
                         _unlockService.IsUnlocked(DataTags::UnlockEntries::SeasonPass)});
}

void SeasonPassHomePresenter::RefreshProgressBar(const economy::SeasonPassModel& model) {
    // Tiers count from zero in the model and from one on the label: index 4 shows as "5".
    _widget->SetProgressContext(
        {model.NormalizedProgress(), model.ProgressAsString(), std::to_string(model.CurrentTierIndex + 1)});
}

} // namespace kestrel::ui
