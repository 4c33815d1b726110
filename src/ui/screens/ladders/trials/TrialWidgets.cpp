/*
 * Binds data handed in by an owner to the controls of a trial's card, its rider choices and its
 * info screen. Apply and SetContext copy the ids and actions they are given into members, and the
 * button and timer handlers read those members when they fire, so the latest context decides what
 * a tap does. The widgets hold no rules about trials: selection and time requests go back to the
 * owner, which answers the latter through SetTimer or SetOffline.
 */
#include "ui/screens/ladders/trials/TrialWidgets.h"

#include "gamedata/DataTags.h"
#include "ui/library/UILayouts.h"

namespace kestrel::ui {

void TrialWidget::Apply(const Context& context) {
    _trialId = context.Id;
    _nameText->SetText(context.Name);
    // The parts tested for null here may be left out of a layout; the name and the button must be
    // bound.
    if (_descriptionText) {
        _descriptionText->SetText(context.Description);
    }
    if (_scoreText) {
        _scoreText->SetText(context.Progress);
    }
    if (_banner) {
        _banner->Sprite = context.BannerSprite;
    }
    if (_trialImage) {
        _trialImage->Sprite = context.BackgroundSprite;
    }
    if (_backgroundPanel) {
        _backgroundPanel->Fill = context.BackgroundColor;
    }
    if (_gradient) {
        _gradient->Tint = context.GradientColor;
    }
    if (_graphicsAnimator) {
        _graphicsAnimator->SetBool("Unlocked", context.IsUnlocked);
    }
    if (_lockedGraphics) {
        _lockedGraphics->SetActive(!context.IsUnlocked);
    }
    if (_breadcrumb) {
        // A trial that is both unseen and locked gets no breadcrumb until a context arrives with
        // it unlocked.
        _breadcrumb->SetActive(!context.WasSeen && context.IsUnlocked);
    }
    _onTrialSelect = context.SelectTrialAction;
    _onTimerRefresh = context.RefreshTrialTimerAction;
    // The shorter list ends the loop: with three sprites and two images, i stops at 2 and the
    // third sprite is not shown.
    for (std::size_t i = 0; i < context.RiderSprites.size() && i < _riderImages.size(); ++i) {
        if (_riderImages[i]) {
            _riderImages[i]->Sprite = context.RiderSprites[i];
        }
    }
    // A tap hides the breadcrumb at once, without waiting for a new context that has WasSeen set.
    _click = _button->Clicked.Subscribe([this] {
        if (_breadcrumb) {
            _breadcrumb->SetActive(false);
        }
        if (_onTrialSelect) {
            _onTrialSelect(_trialId);
        }
    });
    // One subscription for the widget's life, or each showing would ask for the time once more.
    if (_timerWidget && !_refresh) {
        _refresh = _timerWidget->RefreshEvent.Subscribe([this] {
            if (_onTimerRefresh) {
                _onTimerRefresh(_trialId);
            }
        });
    }
}

void TrialWidget::SetTimer(TimeSpan timeSpan) {
    _timerWidget->SetTimer(timeSpan);
}

void TrialWidget::SetOffline() {
    _timerWidget->SetOffline();
}

void TrialRiderSelectionWidget::SetContext(const WidgetContext& context) {
    // Kept whole because the click handler takes both the action and the id from it later.
    _context = context;
    _nameText->SetText(context.Name);
    if (_riderImage) {
        _riderImage->Sprite = context.RiderIcon;
    }
    UpdateAnimatorParameters(context.Selected, context.Unlocked, context.Spent, context.HasWatchedAd);
    _click = _button->Clicked.Subscribe([this] {
        if (_context.SelectRiderAction) {
            _context.SelectRiderAction(_context.Id);
        }
    });
}

// Can be called by itself to change the look; it leaves _context, the name and the icon as they
// were.
void TrialRiderSelectionWidget::UpdateAnimatorParameters(bool selected, bool unlocked, bool spent, bool hasWatchedAd) {
    if (!_animator) {
        return;
    }
    _animator->SetBool("Unlocked", unlocked);
    _animator->SetBool("Selected", selected);
    // A rider whose ticket is used may still run once more after an advert.
    _animator->SetBool("Spent", spent && hasWatchedAd);
}

void ScreenTrialInfo::OnEnable() {
    _close = _closeButton->Clicked.Subscribe([this] { OnClose(); });
}

void ScreenTrialInfo::OnDisable() {
    _close = {};
}

void ScreenTrialInfo::OnClose() {
    UILayouts::Get(DataTags::Layouts::MainMenu).Hide(DataTags::Screens::TrialInfo);
}

} // namespace kestrel::ui
