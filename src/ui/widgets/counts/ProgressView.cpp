/*
 * Feeds the experience counter of the top bar from a blend. A range is set first, then `Update`
 * sends each step to the bar until the blend reaches 1, and disabling gives the bar the profile's
 * figures again. The bar is looked for on each update until it is found, so the other methods
 * allow for its absence.
 */
#include "ui/widgets/counts/ProgressView.h"

#include "core/ecs/EcsWorlds.h"
#include "core/ecs/SystemPhases.h"
#include "gamedata/DataTags.h"
#include "profile/ProfileService.h"
#include "profile/level/PlayerLevelService.h"

namespace kestrel::ui {

void ProgressView::OnEnable() {
    // A range that was set before enabling is kept; otherwise the count stands still at the
    // current experience.
    if (!_interpolatorEnabled) {
        Count(0);
    }
}

void ProgressView::UpdateInterpolator(int newXP) {
    _interpolatorEnabled = true;
    _interpolatorFinished = false;
    _progress = newXP;
    Count(newXP);
}

void ProgressView::UpdateInterpolatorCredited(int earnedXP) {
    _interpolatorEnabled = true;
    _interpolatorFinished = false;
    _progress = earnedXP;
    const int xp = _levelService->XP();
    // Level-ups are taken at home, so the level is still the one at which the experience was earned.
    _levelInterpolator = {SaturatingDifference(xp, earnedXP), xp, _levelService->LevelIndex(), &*_levelService};
}

void ProgressView::Count(int newXP) {
    const int xp = _levelService->XP();
    // The sum is made in double, where adding two ints cannot overflow.
    _levelInterpolator = {xp, TruncateToInt(static_cast<double>(xp) + newXP), _levelService->LevelIndex(),
                          &*_levelService};
}

void ProgressView::Update() {
    if (!_currencyBarWidget) {
        FindCurrencyBar();
    }
    const auto [level, value, target] = _levelInterpolator.Update(false);
    if (level == -1 || _interpolatorFinished) {
        return;
    }
    // Set after the check above, so that the final step, at a blend of 1, still reaches the bar.
    _interpolatorFinished = Approximately(_levelInterpolator.Blend, 1);
    if (_currencyBarWidget) {
        // The level label keeps the level of the run: the level-up screen at home is where a new level shows.
        _currencyBarWidget->UpdateProgress(DataTags::PlayerStats::XP, level, value, target, true, true,
                                           _levelService->HasPendingLevelUp());
    }
}

void ProgressView::FindCurrencyBar() {
    EcsWorld& ui = _worlds->ByName(EcsConstants::UIWorldName);
    if (Ref<CurrencyBarWidget> bar = _topBar->Find(ui)) {
        _currencyBarWidget = std::move(bar);
        // A bar that turns up late gets the current figures here, even if the count has already
        // finished.
        const auto [level, value, target] = _levelInterpolator.Update(true);
        _currencyBarWidget->UpdateProgress(DataTags::PlayerStats::XP, level, value, target, false, false, false);
    }
}

void ProgressView::ShowProgress() {
    if (_currencyBarWidget) {
        _currencyBarWidget->ShowProgress(DataTags::PlayerStats::XP, _progress);
    }
}

void ProgressView::PlayParticles() {
    if (!_rewardParticle) {
        _rewardParticle = Instantiate(_uiFxConfig->RewardParticleReferences, Object());
    }
    const Ref<UIRect> target = _currencyBarWidget ? _currencyBarWidget->GetAnchor(DataTags::PlayerStats::XP) : nullptr;
    UIRect::Of(_rewardParticle->Object()).SetWorldPosition(_paticleTransform->WorldPosition());
    _rewardParticle->Anchor->SetWorldPosition(target ? target->WorldPosition() : Vec3(0));
    _rewardParticle->Particle->Play();
}

void ProgressView::OnDisable() {
    if (_rewardParticle) {
        // Clearing the reference makes the next `PlayParticles` create a new copy.
        Destroy(std::exchange(_rewardParticle, nullptr)->Object());
    }
    if (_currencyBarWidget) {
        _currencyBarWidget->UpdateWidget(_profileService->PlayerProfile());
    }
    _interpolatorEnabled = false;
}

} // namespace kestrel::ui
