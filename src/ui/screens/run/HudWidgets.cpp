/*
 * Fills the small widgets of the HUD with what their callers push into them: bars, perk icons,
 * star names and scores. Two of them also report back through entities: a bar tags its own entity
 * when it comes into view, and the perk overview tags the player when its animation ends. Both
 * need their entity handed over or created first, or the report is silently left out.
 */
#include "ui/screens/run/HudWidgets.h"

#include "core/pools/Pool.h"
#include "engine/base/Format.h"
#include "engine/ecs/Ecs.h"
#include "run/perks/PerkEvents.h"
#include "run/pickups/PickupConfigs.h"
#include "ui/screens/run/PowerUpDurationWidgetSystem.h"

namespace kestrel::run {

// Call it once for each bar: a second call would overwrite the handle and leave the first entity
// without an owner. The handle carries its world, so OnDestroy can delete the entity unaided.
void PowerupDurationWidget::Setup(EcsWorld& world) {
    const Entity entity = world.NewEntity();
    world.Add(entity, PowerUpDurationWidgetComponent{this});
    _entity = world.PackWithWorld(entity);
}

void PowerupDurationWidget::UpdateWidget(float current, float max) {
    SceneObject& bar = Object();
    if (current <= 0) {
        // Siblings are reordered only when the bar changes between hidden and shown, so updates in
        // between leave the order alone.
        if (bar.ActiveSelf()) {
            bar.SetActive(false);
            bar.SetAsLastSibling();
        }
        return;
    }
    if (!bar.ActiveSelf()) {
        bar.SetActive(true);
        bar.SetSiblingIndex(0);
        if (const auto entity = _entity.Unpack()) {
            // The tag may still be there from an earlier showing, since
            // PowerUpDurationWidgetSystem takes it off only when a doubler exists; hence GetOrAdd.
            _entity.World()->GetOrAdd<PowerUpDurationWidgetActivatedComponent>(*entity).PowerUpDurationWidget = this;
        }
    }
    _slider.Update(current, max, _animator);
}

// A second call finds that the handle no longer unpacks and does nothing.
void PowerupDurationWidget::OnDestroy() {
    if (const auto entity = _entity.Unpack()) {
        _entity.World()->DelEntity(*entity);
    }
}

void PerkOverviewsUI::SetPerkSprites(PackedEntityWithWorld playerEntity, std::span<const Overview> riderPerkOverviews,
                                     const Overview& boardPerkOverview) {
    // With three images and two perks it returns here, before the player is stored, so
    // OnAnimationEnded has nobody to tag with PerksShown.
    if (riderPerkOverviews.size() != _images.size()) {
        Object().SetActive(false);
        return;
    }
    for (std::size_t i = 0; i < _images.size(); ++i) {
        _images[i]->Sprite = riderPerkOverviews[i].Icon;
        _objects.at(i)->SetActive(riderPerkOverviews[i].IsActive);
    }
    _boardPerkImage->Sprite = boardPerkOverview.Icon;
    _boardPerkObject->SetActive(boardPerkOverview.IsActive);
    _playerEntity = std::move(playerEntity);
}

void PerkOverviewsUI::OnAnimationEnded() {
    // Set even without a player, so IsPlaying ends in either case.
    _hasAnimationEnded = true;
    if (const auto player = _playerEntity.Unpack()) {
        _playerEntity.World()->GetOrAdd<PerksShown>(*player);
    }
}

void PerkOverviewsUI::Check() const {
    if (_objects.size() != _images.size()) {
        throw ContentException("objects must list one object for each image");
    }
}

void PerkTriggerUI::Setup(std::shared_ptr<Sprite> sprite, std::shared_ptr<Pool> perkTriggerPool) {
    _image->Sprite = std::move(sprite);
    _perkTriggerPool = std::move(perkTriggerPool);
    _animator->Play("Perks_Trigger");
    // The wait is the length of the controller's first clip, so that has to be the clip played
    // above.
    ReturnAfter(_animator->Controller->AnimationClips().at(0)->Length).Forget();
}

Task<> PerkTriggerUI::ReturnAfter(float seconds) {
    co_await DelayScaled(TimeSpan::FromSeconds(seconds));
    // The widget may have been destroyed during the wait, and its members must not be used then.
    if (IsDestroyed()) {
        co_return;
    }
    // The pool is taken out of the member first, so a widget at rest in the pool does not keep
    // that pool alive.
    if (const auto pool = std::exchange(_perkTriggerPool, nullptr)) {
        pool->Despawn(Object());
    } else {
        Destroy(Object());
    }
}

void SecretStarUI::Setup(const SecretStarConfig& config, bool hasSecretStarDoublerPerk) {
    // Only the address is kept, so the config must outlive the widget's use of it.
    _config = &config;
    _doubleStarsSceneObject->SetActive(hasSecretStarDoublerPerk);
    _singleStarSceneObject->SetActive(!hasSecretStarDoublerPerk);
}

void SecretStarUI::SetPickupData(DataTag dataTag, bool isNew) {
    if (_config) {
        _text->SetText(_config->GetName(dataTag));
    }
    _newStarSceneObject->SetActive(isNew);
}

void HighScoreWidget::SetScore(int currentScore, float multiplier, int nextGoal) {
    _currentScoreText->SetText(ToText(currentScore, "N0"));
    _multiplierText->SetText(Format("x{0}", multiplier));
    if (nextGoal < 1) {
        _nextGoalContent->SetActive(false);
        return;
    }
    // With a score of 1200 and a goal of 1500 the label shows 300 to go, and the slider stands at
    // 1200 of 1500.
    _amountToNextGoalText->SetText(Format("{0} {1:N0}", "<sprite name=\"score\">", nextGoal - currentScore));
    _nextGoalSlider->SetMaxValue(static_cast<float>(nextGoal));
    _nextGoalSlider->SetValue(static_cast<float>(currentScore));
}

} // namespace kestrel::run
