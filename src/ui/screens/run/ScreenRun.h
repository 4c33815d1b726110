/*
 * Declares the run's display, which is driven from outside: callers push run data, board charge
 * and power-up times into it, and it keeps the last shown values to detect changes. Init comes
 * first and Destroy last, because between them the timelines may use the screen's animators. The
 * feedback setup is handed out for other code to read, and apart from the player anchor this class
 * leaves it untouched.
 */
#pragma once

#include "core/events/Events.h"
#include "engine/canvas/graphics/UIParticles.h"
#include "run/boards/BoardComponents.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UIScreenTable.h"
#include "ui/screens/run/HudWidgets.h"

namespace kestrel::run {

// Used here only by reference or as template arguments, so the full definitions are left to the
// source file.
struct BoardFeedbackComponent;
struct RunData;
struct SharedData;

/// The display over a run: score, coins, multiplier, the board's charge, power-up bars and the pause button.
class ScreenRun final : public ui::UIScreen {
public:
    static constexpr DataTag Tag = ui::ScreenTag("Run");
    using Dependencies = Needs<SharedData&, SecretStarConfig&>;
    ScreenRun(SharedData& sharedData, SecretStarConfig& secretStarConfig)
        : _sharedData(sharedData), _secretStarConfig(secretStarConfig) {}
    /// The pattern in a template, which is only copied.
    ScreenRun() = default;

    // The tag serves twice: UpdatePowerup finds the bar by it, and the timelines know the bar's
    // animator by it.
    struct TaggedPowerupWidget {
        DataTag Tag;
        Ref<PowerupDurationWidget> Widget;
        KESTREL_FIELDS(Tag, Widget)
    };

    /// What flies over the screen, from how far above the rider, and to where.
    struct FeedbackSetup {
        Ref<SceneObject> ScoreFeedbackTemplate;
        Ref<SceneObject> MultiplierFeedbackTemplate;
        Ref<SceneObject> SecretStarFeedbackTemplate;
        Ref<SceneObject> PowerUpTemplate;
        Ref<SceneObject> PerkTriggerTemplate;
        Ref<SceneObject> BoardPerkFeedback;
        Ref<SceneObject> KeyFeedback;
        // Moved by UpdatePlayerAnchor, so whatever reads it gets the latest position passed in.
        Ref<UIRect> PlayerAnchor;
        Ref<SceneObject> ScoreAnchor;
        Ref<SceneObject> MultiplierAnchor;
        Ref<SceneObject> BoardAnchor;
        Ref<SceneObject> PerkTriggerTransform;
        // The offsets are only carried here and read through Feedback.
        float ScoreWidgetOffset = 0;
        float PowerupWidgetOffset = 0;
        float KeyWidgetOffset = 0;
        float PerkTriggerOffset = 0;
        KESTREL_FIELDS(ScoreFeedbackTemplate, MultiplierFeedbackTemplate, SecretStarFeedbackTemplate, PowerUpTemplate,
                       PerkTriggerTemplate, BoardPerkFeedback, KeyFeedback, PlayerAnchor, ScoreAnchor, MultiplierAnchor,
                       BoardAnchor, PerkTriggerTransform, ScoreWidgetOffset, PowerupWidgetOffset, KeyWidgetOffset,
                       PerkTriggerOffset)
    };

    /// Offers the screen's animators to the timelines, until `Destroy`.
    void Init(EcsWorld& world, std::function<void()> onPause);
    // Withdraws the animators by tag. The queue has to be the one in the shared data that Init
    // pushed to, or the removals would not meet the additions.
    void Destroy(Events& timelineEvents);

    [[nodiscard]] const FeedbackSetup& Feedback() const { return _feedback; }
    // A view into the screen's own vector, valid only as long as the screen lives and the vector
    // is not changed.
    [[nodiscard]] std::span<const TaggedPowerupWidget> PowerupWidgets() const { return _powerupWidgets; }
    // Dereferenced without a test, as is the getter below, so both references must be set in the
    // screen's content.
    [[nodiscard]] SecretStarUI& SecretStar() const { return *_secretStarUI; }
    [[nodiscard]] PerkOverviewsUI& PerkOverviews() const { return *_perkOverviewsUI; }

    // Can be called every frame, since a text is set only when its value differs from the one
    // shown.
    void UpdateRunData(const RunData& run);
    // Takes the feedback by mutable reference because it clears the prompt request once it has
    // been handled.
    void UpdateBoard(const BoardChargeComponent& charge, BoardFeedbackComponent& feedback);
    /// Seconds left, and in all.
    void UpdatePowerup(DataTag tag, float left, float duration);
    void UpdatePlayerAnchor(Vec2 position) { _feedback.PlayerAnchor->SetAnchoredPosition(position); }
    void OnBoardEvent(const BoardStateChangeEvent& event);
    void OnBadgeEvent(bool activate) { _boardBadge->SetActive(activate); }
    void SetBatteryBadge(bool shown) { _secondSliderBadge->SetActive(shown); }
    void SetBoardSprite(const std::shared_ptr<Sprite>& sprite);
    void SetupSecretStarUI(bool hasDoublerPerk) { _secretStarUI->Setup(*_secretStarConfig, hasDoublerPerk); }
    void PlayParticle() { _chargeParticles->Play(); }

    // A step of zero evaluates the animator without letting time pass.
    void Start() override { _rootAnimator->Advance(0); }
    // Throws a ContentException unless each power-up has exactly one bar.
    void Check() const override;

    KESTREL_FIELDS_AFTER(UIScreen, _pause, _secretStarUI, _perkOverviewsUI, _rootAnimator, _rootAnimatorTag,
                         _scoreAnimator, _scoreAnimatorTag, _perkOverviewAnimator, _perkoverviewAnimatorTag,
                         _boardSlider, _secondBoardSlider, _secondSliderBadge, _secondSlider, _chargeParticles,
                         _boardBadge, _boardImageBackground, _boardImageForeground, _powerupWidgets, _scoreText,
                         _coinText, _multiplierText, _feedback)
    KESTREL_METHODS(&ScreenRun::PlayParticle)

private:
    // The one list behind both Init and Destroy. An animator added here is offered and withdrawn
    // without further changes.
    [[nodiscard]] std::vector<std::pair<DataTag, Ref<Animator>>> TimelineAnimators() const;
    void OnChargeStateChanged(const BoardChargeComponent& charge);

    Ref<Button> _pause;
    Ref<SecretStarUI> _secretStarUI;
    Ref<PerkOverviewsUI> _perkOverviewsUI;
    Ref<Animator> _rootAnimator;
    DataTag _rootAnimatorTag;
    Ref<Animator> _scoreAnimator;
    DataTag _scoreAnimatorTag;
    Ref<Animator> _perkOverviewAnimator;
    DataTag _perkoverviewAnimatorTag;
    // Fills up to the required energy; what exceeds it goes to the second slider.
    ui::UISlider _boardSlider;
    ui::UISlider _secondBoardSlider;
    Ref<SceneObject> _secondSliderBadge;
    // The object that is shown or hidden as a whole, while `_secondBoardSlider` sets how full it
    // looks.
    Ref<SceneObject> _secondSlider;
    Ref<UIParticles> _chargeParticles;
    Ref<SceneObject> _boardBadge;
    Ref<Image> _boardImageBackground;
    Ref<Image> _boardImageForeground;
    std::vector<TaggedPowerupWidget> _powerupWidgets;
    Ref<Label> _scoreText;
    Ref<Label> _coinText;
    Ref<Label> _multiplierText;
    FeedbackSetup _feedback;

    ServiceRef<SharedData> _sharedData;
    ServiceRef<SecretStarConfig> _secretStarConfig;
    // The charge as of the last UpdateBoard. Before the first call it holds the defaults, so a
    // first charge in the default state fires no state trigger.
    BoardChargeComponent _charge;
    // This and the next two are empty until the first UpdateRunData, which therefore writes all
    // three texts.
    std::optional<int> _shownScore;
    std::optional<int> _shownCoins;
    std::optional<float> _shownMultiplier;
};

} // namespace kestrel::run
