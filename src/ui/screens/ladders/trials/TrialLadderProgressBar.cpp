/*
 * Places scores and step marks on the bar of a trial ladder. Build clears the old marks and spawns
 * new ones, and that spawn also refills the thresholds from which the previous and the new score
 * are then turned into heights; so SpawnSteps has to run before InitializeProgressBar. The
 * background is sized from the number of steps alone.
 */
#include "ui/screens/ladders/trials/TrialLadderProgressBar.h"

#include <algorithm>
#include <cmath>

namespace kestrel::ui {

// With thresholds 100 and 300 and bands of 500, a score of 50 gives 50 / 100 * 250 = 125, a score
// of 200 gives 250 + 100 / 200 * 500 = 500, and 300 or more gives 750.
float ScoreToHeight(std::span<const int> thresholds, int score, float elementHeight) {
    if (thresholds.empty()) {
        return 0;
    }
    // The thresholds that the score reaches: the first band's middle is half a band up, each further one a band higher.
    const auto reached = static_cast<std::size_t>(
        std::ranges::find_if(thresholds, [score](int threshold) { return score < threshold; }) - thresholds.begin());
    const float half = std::floor(elementHeight / 2);
    const float base = reached == 0 ? 0 : half + elementHeight * static_cast<float>(reached - 1);
    // Past the last threshold there is no next one to measure towards, and reading
    // thresholds[reached] would run off the end.
    if (reached == thresholds.size()) {
        return base;
    }
    // Equal thresholds divide by one, not by nothing; the part is rounded half to even.
    const float part =
        reached == 0
            ? static_cast<float>(std::max(score, 0)) / static_cast<float>(std::max(thresholds[0], 1)) * half
            : static_cast<float>(score - thresholds[reached - 1]) /
                  static_cast<float>(std::max(thresholds[reached] - thresholds[reached - 1], 1)) * elementHeight;
    return base + std::nearbyint(part);
}

// Three bands of 500 with an offset of 40 give 1500 - 40 - 250 = 1210.
float TrialLadderBackgroundHeight(int elementsAmount, int elementHeight, int bottomOffset) {
    return static_cast<float>(elementsAmount * elementHeight - bottomOffset) - static_cast<float>(elementHeight) / 2;
}

void TrialLadderProgressBar::Build(std::span<const gamedata::LadderStep> steps, int previousScore, int newHighscore,
                                   const PlayAudio& onPlayAudio) {
    ClearContent();
    _instantiatedContent = SpawnSteps(steps, previousScore, onPlayAudio);
    SetBackgroundHeight(static_cast<int>(steps.size()));
    InitializeProgressBar(steps, previousScore, newHighscore, onPlayAudio);
}

void TrialLadderProgressBar::ClearContent() {
    for (const Ref<TrialLadderProgressBarStepWidget>& mark : _instantiatedContent) {
        if (mark) {
            Destroy(mark->Object());
        }
    }
    _instantiatedContent.clear();
}

std::vector<Ref<TrialLadderProgressBarStepWidget>>
TrialLadderProgressBar::SpawnSteps(std::span<const gamedata::LadderStep> steps, int arriveAtScreenScore,
                                   const PlayAudio& onPlayAudio) {
    // ClearContent leaves the thresholds alone, so they are emptied here; otherwise a second Build
    // would still count the earlier steps.
    _thresholds.clear();
    std::vector<Ref<TrialLadderProgressBarStepWidget>> marks;
    for (const gamedata::LadderStep& step : steps) {
        _thresholds.push_back(step.Score);
        const Ref<TrialLadderProgressBarStepWidget> mark = Instantiate(_stepWidget, _stepsLayoutParent);
        mark->Object().SetActive(true);
        // A score equal to the threshold counts as reached, just as in ScoreToHeight.
        mark->SetContext({.Threshold = step.ScoreText,
                          .State = step.Score <= arriveAtScreenScore ? RewardState::Available : RewardState::Locked,
                          .OnPlayAudio = onPlayAudio});
        // The first step's mark ends at the bottom.
        mark->Object().SetSiblingIndex(0);
        marks.push_back(mark);
    }
    return marks;
}

void TrialLadderProgressBar::SetBackgroundHeight(int elementsAmount) {
    const float height = TrialLadderBackgroundHeight(elementsAmount, _elementHeight, _dragBarsBottomOffset);
    if (_background) {
        _background->SetSizeDelta({_background->SizeDelta().x, height});
    }
    if (_backgroundContainer) {
        // The container and the header follow the background: at a height of 1210 they get 1250
        // and 1300.
        _backgroundContainer->SetSizeDelta({_backgroundContainer->SizeDelta().x, height + 40});
    }
    if (_header) {
        _header->SetAnchoredPosition({_header->AnchoredPosition().x, height + 90});
    }
}

void TrialLadderProgressBar::InitializeProgressBar(std::span<const gamedata::LadderStep> steps, int previousScore,
                                                   int newHighscore, const PlayAudio& onPlayAudio) {
    const float h = static_cast<float>(_elementHeight);
    // These heights still include the bottom offset, which the widget takes off itself. Three
    // bands of 500 give 1250, the middle of the last band.
    _progressBarsWidget->SetContext({.LadderHeight = static_cast<float>(steps.size()) * h - h / 2,
                                     .InitialHeight = CalculateScoreToHeight(previousScore),
                                     .GoalHeight = CalculateScoreToHeight(newHighscore),
                                     .BottomOffset = static_cast<float>(_dragBarsBottomOffset),
                                     .OnPlayAudio = onPlayAudio});
}

float TrialLadderProgressBar::CalculateScoreToHeight(int score) const {
    return ScoreToHeight(_thresholds, score, static_cast<float>(_elementHeight));
}

// Gives 0, 250, 750 for the indices 0, 1, 2 at a band height of 500, the same steps as the base in
// ScoreToHeight.
int TrialLadderProgressBar::GetHeightOfSurpassedElements(int index) const {
    return index == 0 ? 0 : _elementHeight * (index - 1) + _elementHeight / 2;
}

} // namespace kestrel::ui
