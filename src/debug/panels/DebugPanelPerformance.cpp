/*
 * Builds the performance section of the debug menu: switches bound to fields of the debug
 * settings, two sliders for thresholds and a button that resets the metrics. Nothing is measured
 * here; the controls write to the shared settings or push an event. Each slider's handler stores
 * the value first and then makes its label from the stored setting, so that the text shows what
 * was kept.
 */
#include "debug/panels/DebugPanelPerformance.h"

#include "debug/panels/DebugSwitches.h"
#include "debug/systems/overlays/DebugPerformanceMetricsSystems.h"

namespace kestrel::debug {

using core::DebugSettings;

namespace {

std::string Percent(float threshold) {
    // The threshold is a factor, so 1.5 reads "150%" and 5 reads "500%".
    return fmt::format("{:.0f}%", threshold * 100);
}

std::string Milliseconds(float milliseconds) {
    return fmt::format("{:.1f} ms", milliseconds);
}

} // namespace

void DebugPanelPerformance::BuildPanel(IDebugMenuBuilder& root) {
    const auto group = root.Group();
    group->Header("METRICS");
    AddSwitch(*group, "SHOW METRICS", _shared, &DebugSettings::ShowMetrics);
    const auto spikes = group->Group();
    spikes->Header("SPIKE THRESHOLD");
    spikes->Slider(Percent(_shared.Debug->MetricsSpikeThreshold), [this](IDebugMenuSlider& slider) {
        // This slider works in the setting's own unit, so its value is stored without conversion.
        slider.SetRange({1.5f, 5});
        slider.SetValue(_shared.Debug->MetricsSpikeThreshold);
        slider.onChange().Bind([this, &slider](float value) {
            _shared.Debug->MetricsSpikeThreshold = value;
            slider.SetLabel(Percent(_shared.Debug->MetricsSpikeThreshold));
        });
    });
    group->Button("RESET METRICS")->onClick().Bind([this] { _shared.Events.Push(ResetMetricsEvent{}); });

    group->Header("LEVEL GENERATION");
    AddSwitch(*group, "SHOW EVENTS", _shared, &DebugSettings::LevelGenerationShowEvents);
    AddSwitch(*group, "CAPTURE EVENTS", _shared, &DebugSettings::LevelGenerationCaptureEvents);
    const auto filter = group->Group();
    filter->Header("EVENT FILTER THRESHOLD");
    // Read once, so that the first label and the starting position come from the same value.
    const float threshold = _shared.Debug->LevelGenerationEventFilterThreshold;
    filter->Slider(Milliseconds(threshold), [this, threshold](IDebugMenuSlider& slider) {
        // Here the slider holds a position from 0 to 1, not milliseconds. FilterThreshold converts
        // the setting to a position for display, and a moved position back to milliseconds before
        // it is stored.
        slider.SetRange({0, 1});
        slider.SetValue(FilterThreshold.ToNormalized(threshold));
        slider.onChange().Bind([this, &slider](float position) {
            _shared.Debug->LevelGenerationEventFilterThreshold = FilterThreshold.ToRange(position);
            slider.SetLabel(Milliseconds(_shared.Debug->LevelGenerationEventFilterThreshold));
        });
    });

    group->Header("GRAPHS");
    AddSwitch(*group, "SHOW FPS", _shared, &DebugSettings::ShowFPS);
    AddSwitch(*group, "SHOW MEMORY", _shared, &DebugSettings::ShowMemory);
    AddSwitch(*group, "SHOW FPS(SIMPLIFIED)", _shared, &DebugSettings::ShowFPSSimplifed);
}

} // namespace kestrel::debug
