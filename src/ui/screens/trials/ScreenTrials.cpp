/*
 * Keeps one card per trial id as copies of a template in the scene, and leaves the content of the
 * cards to the presenter. Showing the screen builds the list and hiding it destroys the cards. The
 * presenter calls back into the screen to find cards for their timers and to rebuild the list when
 * the connection returns.
 */
#include "ui/screens/trials/ScreenTrials.h"

#include "core/container/SceneObjectContext.h"
#include "ui/localization/Localize.h"

namespace kestrel::ui {

ScreenTrials::ScreenTrials(trials::ITrialsService& trialsService, const IUISpritesProvider& spritesProvider,
                           const net::INetworkService& networkService,
                           const net::IRemoteContentService& remoteContentService,
                           profile::IProfileService& profileService, const economy::IUnlockService& unlockService,
                           const gamedata::PlayerLadder& levelRewards)
    : _presenter(std::make_unique<ScreenTrialsPresenter>(*this, trialsService, spritesProvider, networkService,
                                                         remoteContentService, profileService, unlockService,
                                                         levelRewards)) {}

ScreenTrials::~ScreenTrials() = default;

// A context of another type is ignored, and the list opens without a ladder.
void ScreenTrials::ApplyContext(const UIActivationContext& context) {
    if (const auto* opening = dynamic_cast<const Context*>(&context)) {
        _presenter->PresentTrial(opening->TrialId);
    }
}

void ScreenTrials::OnEnable() {
    // The template stays hidden; RefreshList switches on each copy it makes.
    _trialWidget->Object().SetActive(false);
    _info = _infoButton->Clicked.Subscribe([this] { _presenter->ShowInfo(); });
    RefreshList();
}

void ScreenTrials::OnDisable() {
    _info = {};
    DestroyWidgets();
}

// The presenter refers to this screen and listens to the connection, so it is released here
// instead of waiting for the destructor.
void ScreenTrials::OnDestroy() {
    _info = {};
    _presenter.reset();
}

void ScreenTrials::DestroyWidgets() {
    for (const auto& [id, widget] : _trialWidgets) {
        if (widget) {
            // Out of the list's layout at once; the object itself goes at the end of the frame.
            widget->Object().SetActive(false);
            Destroy(widget->Object());
        }
    }
    _trialWidgets.clear();
}

Ref<TrialWidget> ScreenTrials::FindWidget(const std::string& trialId) const {
    const auto found = _trialWidgets.find(trialId);
    return found == _trialWidgets.end() ? Ref<TrialWidget>() : found->second;
}

// Old cards go first, so none remains for a trial that the service has dropped.
void ScreenTrials::RefreshList() {
    DestroyWidgets();
    const std::vector<trials::Trial> trials = _presenter->GetTrials();
    for (const trials::Trial& trial : trials) {
        const Ref<SceneObject> made =
            core::DIHelpers::InstantiateWithContext(Object(), _trialWidget->Object(), _contentParent);
        made->SetLocalScale(Vec3(1));
        made->SetActive(true);
        const Ref<TrialWidget> widget = made->GetComponent<TrialWidget>();
        // A later trial with the same id takes the place of the earlier one.
        if (const Ref<TrialWidget> earlier = FindWidget(trial.Id)) {
            earlier->Object().SetActive(false);
            Destroy(earlier->Object());
        }
        // Must come before the timer is refreshed, since the presenter looks the card up in this
        // map by id.
        _trialWidgets[trial.Id] = widget;
        widget->Apply(_presenter->BuildContext(trial));
        _presenter->RefreshTrialTimer(trial.Id);
    }
    RefreshEmptyNotice();
}

// The notice is optional in the scene. Its text is chosen only when there are no cards, as the
// reason can differ each time.
void ScreenTrials::RefreshEmptyNotice() {
    if (!_emptyNotice) {
        return;
    }
    _emptyNotice->SetActive(_trialWidgets.empty());
    if (_trialWidgets.empty()) {
        _emptyNotice->GetComponent<LocalizeLabel>()->SetKey(_presenter->EmptyNoticeKey());
    }
}

} // namespace kestrel::ui
