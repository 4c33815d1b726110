#pragma once

#include "engine/animation/Animator.h"
#include "engine/canvas/controls/Controls.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/ecs/Entity.h"
#include "engine/tasks/Task.h"
#include "gamedata/DataTag.h"
#include "ui/widgets/controls/UISlider.h"

namespace kestrel::core {
class Pool;
}

namespace kestrel::run {

struct SecretStarConfig;

/// The bar of one timed power-up. It has an entity, through which the perks find it. The bar started last comes first.
class PowerupDurationWidget final : public Component {
public:
    void Setup(EcsWorld& world);
    /// Seconds left, and in all.
    void UpdateWidget(float current, float max);
    void TogglePerkUpgradeIcon(bool value) { _perkUpgradeIcon->SetActive(value); }
    [[nodiscard]] const Ref<engine::Animator>& Animator() const { return _animator; }
    /// Its owner calls this too, since a bar that was never shown never woke and so hears nothing of its destruction.
    void OnDestroy() override;

    KESTREL_FIELDS(_slider, _animator, _perkUpgradeIcon)

private:
    ui::UISlider _slider;
    Ref<engine::Animator> _animator;
    Ref<SceneObject> _perkUpgradeIcon;
    PackedEntityWithWorld _entity;
};

/// Shows the perks at the start of a run. They begin to act when its clip has called `OnAnimationEnded`.
class PerkOverviewsUI final : public Component {
public:
    struct Overview {
        bool IsActive = false;
        std::shared_ptr<Sprite> Icon;
    };

    /// A rider with more or fewer perks than there are images hides the overview, and so gets no perks.
    void SetPerkSprites(PackedEntityWithWorld playerEntity, std::span<const Overview> riderPerkOverviews,
                        const Overview& boardPerkOverview);
    [[nodiscard]] bool IsPlaying() const { return !_hasAnimationEnded; }
    void OnAnimationEnded();
    void Check() const override;

    KESTREL_FIELDS(_images, _objects, _boardPerkImage, _boardPerkObject)
    KESTREL_METHODS(&PerkOverviewsUI::OnAnimationEnded)

private:
    std::vector<Ref<Image>> _images;
    std::vector<Ref<SceneObject>> _objects;
    Ref<Image> _boardPerkImage;
    Ref<SceneObject> _boardPerkObject;
    PackedEntityWithWorld _playerEntity;
    bool _hasAnimationEnded = false;
};

/// Pops up when a perk acts, and goes back to its pool when its clip has played.
class PerkTriggerUI final : public Component {
public:
    /// Without a pool it destroys itself.
    void Setup(std::shared_ptr<Sprite> sprite, std::shared_ptr<Pool> perkTriggerPool);
    KESTREL_FIELDS(_image, _animator)

private:
    Task<> ReturnAfter(float seconds);

    Ref<Image> _image;
    Ref<Animator> _animator;
    std::shared_ptr<Pool> _perkTriggerPool;
};

/// Announces a secret star by its name.
class SecretStarUI final : public Component {
public:
    void Setup(const SecretStarConfig& config, bool hasSecretStarDoublerPerk);
    void SetPickupData(DataTag dataTag, bool isNew);
    KESTREL_FIELDS(_singleStarSceneObject, _doubleStarsSceneObject, _newStarSceneObject, _text)

private:
    Ref<SceneObject> _singleStarSceneObject;
    Ref<SceneObject> _doubleStarsSceneObject;
    Ref<SceneObject> _newStarSceneObject;
    Ref<Label> _text;
    const SecretStarConfig* _config = nullptr;
};

/// The run's score and multiplier, and the points still needed for the next goal of the rider's ladder.
class HighScoreWidget final : public Component {
public:
    /// A goal below 1 is none.
    void SetScore(int currentScore, float multiplier, int nextGoal);
    void Hide() { Object().SetActive(false); }
    KESTREL_FIELDS(_currentScoreText, _amountToNextGoalText, _multiplierText, _nextGoalContent, _nextGoalSlider)

private:
    Ref<Label> _currentScoreText;
    Ref<Label> _amountToNextGoalText;
    Ref<Label> _multiplierText;
    Ref<SceneObject> _nextGoalContent;
    Ref<Slider> _nextGoalSlider;
};

} // namespace kestrel::run
