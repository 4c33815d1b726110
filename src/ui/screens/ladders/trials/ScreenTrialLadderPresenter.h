#pragma once

#include "core/container/DiContainer.h"
#include "engine/base/Curve.h"
#include "trials/Trial.h"
#include "ui/screens/ladders/trials/TrialLadderBuilder.h"

#include <optional>

namespace kestrel::economy {
class IMysteryBoxProvider;
class IRewardService;
} // namespace kestrel::economy
namespace kestrel::trials {
class ITrialsService;
}

namespace kestrel::ui {

class RewardSequence;
class ScreenTrialLadder;
class UITransition;

/// Where the ladder's content stands to show the height `height` of the ladder: that height sits `pointerRoom` above
/// the bottom of the view, so the climb shows the steps ahead; the ends of the ladder never leave the view's ends.
/// The content is anchored with its bottom at the view's bottom, so the result is 0 or below.
[[nodiscard]] float TrialLadderScrollPosition(float height, float ladderHeight, float viewportHeight);

/// The part of a viewport's height that is kept below the pointer.
inline constexpr float TrialLadderPointerRoom = 0.15f;

/// The count and climb of a trial's score from the total on arrival to the new one.
struct TrialLadderScoreInterpolation {
    int CurrentScore = 0; ///< The total on arrival.
    int NewScore = 0;
    float FromHeight = 0;
    float ToHeight = 0;
    float Duration = 0;
    float DurationDiv = 1;
    float HeightDelta = 0;
    int ScoreDelta = 0;
    float DelayDuration = 0;
    Curve AnimationCurve;
    float InterpolationTime = 0;
    float DelayTime = 0;
};

/// The logic of the trial ladder: it builds the rungs, plays the climb once per credited try, claims a reached step
/// once and presents what it granted, and leads on to the rider choice.
class ScreenTrialLadderPresenter {
public:
    ScreenTrialLadderPresenter(ScreenTrialLadder& screen, DiContainer& container);

    /// Builds the trial's ladder and, when its total grew since it was last shown, starts the climb.
    void Present(const std::string& trialId);
    /// Called every frame; the climb waits while the screen wipe is under way.
    void Tick(float delta);
    /// The climb, if one runs, is dropped; the trial's score stays credited.
    void StopPresentation() { _interpolation.reset(); }

    void OnClaim(TrialLadderButtonWidget& button, const std::string& stepId, std::span<const gamedata::Reward> rewards);
    void OnTooltip(TrialLadderButtonWidget& button, const std::string& stepId, const gamedata::Reward& reward);
    void OnContinue();
    void OnClose();

    void ScrollTo(float height);
    void SetRungState(std::size_t index, RewardState state);

    [[nodiscard]] const std::vector<LadderStepInstance>& Rungs() const { return _rungs; }
    [[nodiscard]] std::span<const RewardState> RungStates() const { return _states; }
    [[nodiscard]] bool IsClimbing() const { return _interpolation.has_value(); }
    [[nodiscard]] float LadderHeight() const { return _ladderHeight; }

private:
    void BuildLadder(const trials::Trial& trial, int previousScore, int highScore);
    void PresentProgress(int previousScore, int newScore);

    ScreenTrialLadder& _screen;
    DiContainer& _container;
    trials::ITrialsService& _trialsService;
    economy::IRewardService& _rewardService;
    const economy::IMysteryBoxProvider& _mysteryBoxProvider;
    const TrialLadderDescription& _description;
    std::shared_ptr<UITransition> _transition;
    std::shared_ptr<RewardSequence> _rewardSequence;

    std::string _trialId;
    std::vector<LadderStepInstance> _rungs;
    std::vector<RewardState> _states;
    std::optional<TrialLadderScoreInterpolation> _interpolation;
    int _previousScore = 0;
    float _ladderHeight = 0;
};

} // namespace kestrel::ui
