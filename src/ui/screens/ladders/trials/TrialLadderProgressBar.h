#pragma once

#include "gamedata/records/Ladders.h"
#include "ui/screens/ladders/trials/TrialLadderWidgets.h"

namespace kestrel::ui {

/// The bar of a trial ladder, which a trial ladder screen holds: it spawns one mark for each threshold, sizes the
/// background to the bands of the steps, and places scores on the bar. Band i has its middle at h / 2 + i h.
class TrialLadderProgressBar {
public:
    KESTREL_FIELDS(_elementHeight, _dragBarsBottomOffset, _stepWidget, _progressBarsWidget, _header, _progressPointer,
                   _stepsLayoutParent, _background, _backgroundContainer)

    [[nodiscard]] const Ref<TrialLadderProgressBarWidget>& ProgressBars() const { return _progressBarsWidget; }
    [[nodiscard]] int ElementHeight() const { return _elementHeight; }
    [[nodiscard]] const Ref<UIRect>& ProgressPointer() const { return _progressPointer; }
    [[nodiscard]] std::span<const Ref<TrialLadderProgressBarStepWidget>> Marks() const { return _instantiatedContent; }

    void Build(std::span<const gamedata::LadderStep> steps, int previousScore, int newHighscore,
               const PlayAudio& onPlayAudio);
    void ClearContent();
    std::vector<Ref<TrialLadderProgressBarStepWidget>>
    SpawnSteps(std::span<const gamedata::LadderStep> steps, int arriveAtScreenScore, const PlayAudio& onPlayAudio);
    void SetBackgroundHeight(int elementsAmount);
    void InitializeProgressBar(std::span<const gamedata::LadderStep> steps, int previousScore, int newHighscore,
                               const PlayAudio& onPlayAudio);
    [[nodiscard]] float CalculateScoreToHeight(int score) const;
    [[nodiscard]] int GetHeightOfSurpassedElements(int index) const;

private:
    int _elementHeight = 500;
    int _dragBarsBottomOffset = 40;
    Ref<TrialLadderProgressBarStepWidget> _stepWidget;
    Ref<TrialLadderProgressBarWidget> _progressBarsWidget;
    Ref<UIRect> _header;
    Ref<UIRect> _progressPointer;
    Ref<SceneObject> _stepsLayoutParent;
    Ref<UIRect> _background;
    Ref<UIRect> _backgroundContainer;

    std::vector<int> _thresholds;
    std::vector<Ref<TrialLadderProgressBarStepWidget>> _instantiatedContent;
};

/// Where a score stands on a bar of bands of `elementHeight` whose thresholds rise: between two thresholds in
/// proportion between their bands' middles, below the first between 0 and the first middle, and at or above the last
/// at the last middle; a share of a band is rounded to a whole unit, a half to the even one.
[[nodiscard]] float ScoreToHeight(std::span<const int> thresholds, int score, float elementHeight);
/// The height of the background behind `elementsAmount` bands.
[[nodiscard]] float TrialLadderBackgroundHeight(int elementsAmount, int elementHeight, int bottomOffset);

} // namespace kestrel::ui
