/*
 * Measures the mean frame time over a configured span and records whether the device keeps up.
 * `Init` creates a measuring entity if there is no verdict yet and the configured level is in
 * force, `Run` ages it and calls `Judge` when the time is up, and `Destroy` removes it and saves
 * the verdict.
 */
#include "run/quality/GameQualitySystem.h"

#include "engine/base/Runtime.h"
#include "engine/render/QualitySettings.h"
#include "profile/settings/PlayerSettingsService.h"
#include "run/flow/SharedData.h"

namespace kestrel::run {

using profile::QualityRecommendation;

bool GameQualitySystem::IsChecked() const {
    return _settings.PlayerSettings().QualityRecommendation() != QualityRecommendation::NotChecked;
}

void GameQualitySystem::Init(EcsSystems&) {
    if (PerGame<QualitySettings>().Level() == _config.Quality() && !IsChecked()) {
        World().Add(World().NewEntity(), GameQualityComponent());
    }
}

void GameQualitySystem::Run(EcsSystems&) {
    for (const Entity entity : _measuring) {
        float& time = World().Get<GameQualityComponent>(entity).TimeSinceStartMeasuring;
        time += _shared->Time.Delta;
        for (const Entity metrics : _metrics) {
            // `Judge` sets the recommendation, which makes `IsChecked` true and so prevents a
            // second verdict. Without a metrics entity nothing is judged, and the next frame tries
            // again.
            if (time >= _config.QualityMeasureSeconds && !IsChecked()) {
                Judge(World().Get<MetricsFramerate>(metrics).HistogramState);
            }
        }
    }
}

void GameQualitySystem::Judge(const MetricBufferHistogram& frameTimes) {
    float mean = 0;
    float slowest = 0;
    frameTimes.EstimateMeansRanges({0, 1}, mean, {0.99f, 1}, slowest, {0.999f, 1}, slowest);
    // A mean of 40 ms gives 25 fps, too slow for a threshold of 30. A mean of 0 is taken as 0 fps,
    // which avoids the division.
    const bool tooSlow = (mean == 0 ? 0 : 1000 / mean) < static_cast<float>(_config.QualityFPSThreshold);
    if (tooSlow) {
        PerGame<QualitySettings>().SetLevel(_config.Performance());
    }
    _settings.PlayerSettings().SetQualityRecommendation(tooSlow ? QualityRecommendation::Performance
                                                                : QualityRecommendation::Default);
}

void GameQualitySystem::Destroy(EcsSystems&) {
    for (const Entity entity : _measuring) {
        World().DelEntity(entity);
        // A run that ends before the verdict writes nothing here, and a later one can measure
        // again.
        if (IsChecked()) {
            _settings.WriteIfDirtyAsync({}).Forget();
        }
    }
}

} // namespace kestrel::run
