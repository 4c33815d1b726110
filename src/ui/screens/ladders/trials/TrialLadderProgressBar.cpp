#include "ui/screens/ladders/trials/TrialLadderProgressBar.h"

namespace kestrel::ui {

float ScoreToHeight(std::span<const int> thresholds, int score, float elementHeight) {
    const float half = elementHeight / 2;
    if (thresholds.empty()) {
        return 0;
    }
    const auto centre = [&](std::size_t index) { return half + static_cast<float>(index) * elementHeight; };
    if (score >= thresholds.back()) {
        return centre(thresholds.size() - 1);
    }
    if (score < thresholds.front()) {
        return thresholds.front() <= 0
                   ? 0
                   : half * static_cast<float>(std::max(score, 0)) / static_cast<float>(thresholds.front());
    }
    for (std::size_t i = 0; i + 1 < thresholds.size(); ++i) {
        if (score >= thresholds[i] && score < thresholds[i + 1]) {
            const float span = static_cast<float>(thresholds[i + 1] - thresholds[i]);
            return centre(i) + elementHeight * static_cast<float>(score - thresholds[i]) / span;
        }
    }
    return centre(thresholds.size() - 1);
}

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
    _thresholds.clear();
    std::vector<Ref<TrialLadderProgressBarStepWidget>> marks;
    for (const gamedata::LadderStep& step : steps) {
        _thresholds.push_back(step.Score);
        const Ref<TrialLadderProgressBarStepWidget> mark = Instantiate(_stepWidget, _stepsLayoutParent);
        mark->Object().SetActive(true);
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
        _backgroundContainer->SetSizeDelta({_backgroundContainer->SizeDelta().x, height + 40});
    }
    if (_header) {
        _header->SetAnchoredPosition({_header->AnchoredPosition().x, height + 90});
    }
}

void TrialLadderProgressBar::InitializeProgressBar(std::span<const gamedata::LadderStep> steps, int previousScore,
                                                   int newHighscore, const PlayAudio& onPlayAudio) {
    const float h = static_cast<float>(_elementHeight);
    _progressBarsWidget->SetContext({.LadderHeight = static_cast<float>(steps.size()) * h - h / 2,
                                     .InitialHeight = CalculateScoreToHeight(previousScore),
                                     .GoalHeight = CalculateScoreToHeight(newHighscore),
                                     .BottomOffset = static_cast<float>(_dragBarsBottomOffset),
                                     .OnPlayAudio = onPlayAudio});
}

float TrialLadderProgressBar::CalculateScoreToHeight(int score) const {
    return ScoreToHeight(_thresholds, score, static_cast<float>(_elementHeight));
}

int TrialLadderProgressBar::GetHeightOfSurpassedElements(int index) const {
    return index == 0 ? 0 : _elementHeight * (index - 1) + _elementHeight / 2;
}

} // namespace kestrel::ui
