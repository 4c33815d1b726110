#pragma once

#include "core/ecs/SystemPhases.h"
#include "core/metrics/MetricSampler.h"
#include "debug/systems/DebugConfig.h"
#include "engine/base/FrameLoop.h"
#include "engine/canvas/graphics/Label.h"
#include "run/flow/SharedData.h"
#include "ui/library/UIScreen.h"

namespace kestrel::debug {

/// The frames per second in a corner, four times a second.
class FPSCounter final : public ui::UIScreen {
public:
    static constexpr int RefreshRate = 4;

    void Update() override { Tick(PerGame<FrameTime>().UnscaledDelta); }
    /// One frame that took `unscaledDelta` seconds.
    void Tick(float unscaledDelta);
    /// Frames over seconds, to the nearest whole number, halves to the even one.
    [[nodiscard]] static int Rate(int frames, float seconds);

    KESTREL_FIELDS_AFTER(UIScreen, _fpsText)

private:
    Ref<Label> _fpsText;
    float _deltaTime = 0;
    int _frameCount = 0;
};

/// The frame-rate and memory monitor in the upper right: each of its modules is shown in full or not at all.
class PerformanceMonitor final : public ui::UIScreen {
public:
    enum class Module { FrameRate, Memory, Audio, Advanced };
    enum class ModuleState { Full, Text, Basic, Background, Off };

    [[nodiscard]] ModuleState State(Module module) const { return _states[static_cast<int>(module)]; }
    /// Audio and advanced figures are not measured by this game, so those modules have nothing to show.
    void SetState(Module module, ModuleState state);
    /// Redraws the shown modules twice a second.
    void Update() override;

    KESTREL_FIELDS_AFTER(UIScreen, _frameRate, _frameRateText, _memory, _memoryText)

private:
    void Redraw();

    Ref<SceneObject> _frameRate;
    Ref<Label> _frameRateText;
    Ref<SceneObject> _memory;
    Ref<Label> _memoryText;
    std::array<ModuleState, 4> _states{ModuleState::Full, ModuleState::Full, ModuleState::Full, ModuleState::Full};
    std::optional<MetricSampler> _memorySampler;
    float _sinceRedraw = 0;
    int _frames = 0;
    float _slowest = 0;
};

/// Makes the monitor and the frame counter, and switches them by the debug settings; F2 shows or hides the monitor.
class DebugPerformanceSystem final : public IEcsLoadSystem, public IEcsRunSystem, public IEcsDestroySystem {
public:
    explicit DebugPerformanceSystem(const DebugConfig& config) : _settings(config.Performance) {}

    Task<> Load(EcsSystems&) override;
    void Run(EcsSystems&) override;
    void Destroy(EcsSystems&) override;

    [[nodiscard]] const Ref<FPSCounter>& Counter() const { return _fpsCounter; }

private:
    DebugConfig::PerformanceSettings _settings;
    EcsShared<run::SharedData> _shared{this};
    Ref<PerformanceMonitor> _monitor;
    Ref<FPSCounter> _fpsCounter;
    PerformanceMonitor::ModuleState _stateFPS = PerformanceMonitor::ModuleState::Off;
    PerformanceMonitor::ModuleState _stateMemory = PerformanceMonitor::ModuleState::Off;
};

} // namespace kestrel::debug
