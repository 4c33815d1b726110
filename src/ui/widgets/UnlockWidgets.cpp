/*
 * Fills a label with an unlock's condition and switches a pair of objects between locked and
 * unlocked. While enabled, the toggler stands in its screen's refresh list and looks at the
 * profile again at each refresh; the first one with the main screen in view after the unlock plays
 * the celebration.
 */
#include "ui/widgets/UnlockWidgets.h"

#include "economy/unlocks/UnlockService.h"
#include "gamedata/DataTags.h"
#include "profile/ProfileService.h"

namespace kestrel::ui {

using economy::UnlocksCollectionHelper;

void UIConditionText::OnEnable() {
    _unlockText->SetText(UnlocksCollectionHelper::GetUnlockText(_unlockID, *_unlocksCollectionConfig));
}

void UIConditionToggler::OnEnable() {
    _screen->ComponentsRefreshOnLayouts.emplace_back(this);
    OnLayoutRefresh();
}

void UIConditionToggler::OnDisable() {
    std::erase(_screen->ComponentsRefreshOnLayouts, Ref<IWithRefreshOnLayoutChange>(this));
}

void UIConditionToggler::OnLayoutRefresh() {
    const UILayoutCommands menu = UILayouts::Get(DataTags::Layouts::MainMenu);
    const bool seen = UnlocksCollectionHelper::WasUnlockedAndSeen(*_unlocksCollectionConfig, _unlockID,
                                                                  _profileService->PlayerProfile());
    // On the trials screen only an unlock already seen is applied; a new one waits for the main
    // screen.
    if (seen && menu.IsShownAndVisible(DataTags::Screens::Trials)) {
        SetUnlocked(true);
    }
    if (!menu.IsShownAndVisible(DataTags::Screens::Main)) {
        return;
    }
    if (!seen &&
        UnlocksCollectionHelper::IsUnlocked(*_unlocksCollectionConfig, _unlockID, _profileService->PlayerProfile())) {
        PlayUnlocking();
    } else {
        SetUnlocked(seen);
    }
}

void UIConditionToggler::SetUnlocked(bool unlocked) {
    if (_unlocked) {
        _unlocked->SetActive(unlocked);
    }
    if (_locked) {
        _locked->SetActive(!unlocked);
    }
}

void UIConditionToggler::PlayUnlocking() {
    // Stored before anything plays, so the next refresh finds it seen and does not start the
    // celebration again.
    UnlocksCollectionHelper::SetUnlockSeen(_unlockID, _profileService->PlayerProfile());
    if (_animation) {
        _animation->Play();
    } else {
        SetUnlocked(true);
    }
    if (_blackoutObject) {
        // Restarts whatever it plays.
        _blackoutObject->SetActive(false);
        _blackoutObject->SetActive(true);
    }
}

} // namespace kestrel::ui
