/*
 * Switches two on-screen counters to match the debug settings. Load fetches both screens and turns
 * them off; Run then compares the wanted state with the present one each frame and acts only on a
 * difference, so a setting may be changed from anywhere. The screens gather frame times in their
 * own updates and rewrite their texts after a set interval, starting a new count each time.
 * Destroy unloads whichever screens were loaded.
 */
#include "debug/systems/overlays/DebugPerformanceSystem.h"

#include "core/features/DebugSettings.h"
#include "engine/input/Input.h"
#include "engine/tasks/Task.h"
#include "ui/library/UIView.h"

#include <fmt/format.h>

#include <cmath>

namespace kestrel::debug {
namespace {

using State = PerformanceMonitor::ModuleState;
using Module = PerformanceMonitor::Module;

/// The texts of 0 to 60, made once, so that the counter does not format a number four times a second.
const std::array<std::string, 61>& SmallNumbers() {
    static const std::array<std::string, 61> numbers = [] {
        std::array<std::string, 61> texts;
        for (int i = 0; i <= 60; ++i) {
            texts[i] = std::to_string(i);
        }
        return texts;
    }();
    return numbers;
}

} // namespace

// `seconds` must not be nought; Tick calls this only once more than a quarter of a second has
// gathered. 15 frames in 0.2505 s make 59.88, shown as 60.
int FPSCounter::Rate(int frames, float seconds) {
    return static_cast<int>(std::nearbyint(static_cast<float>(frames) / seconds));
}

void FPSCounter::Tick(float unscaledDelta) {
    ++_frameCount;
    _deltaTime += unscaledDelta;
    if (_deltaTime <= 1.0f / RefreshRate) {
        return;
    }
    // Divides by the time really gathered rather than by a quarter second, so a long last frame
    // does not raise the figure.
    const int fps = Rate(_frameCount, _deltaTime);
    // The range test also guards the index into the table; rates above 60 are formatted afresh.
    _fpsText->SetText(fps >= 0 && fps <= 60 ? SmallNumbers()[fps] : std::to_string(fps));
    _deltaTime = 0;
    _frameCount = 0;
}

// The state is stored even where the module has no panel, so State() answers for all four modules.
void PerformanceMonitor::SetState(Module module, ModuleState state) {
    _states[static_cast<int>(module)] = state;
    if (module == Module::FrameRate && _frameRate) {
        _frameRate->SetActive(state != ModuleState::Off);
    } else if (module == Module::Memory && _memory) {
        _memory->SetActive(state != ModuleState::Off);
        // The memory recorder is made the first time the module is shown, then kept through later
        // switches.
        if (state != ModuleState::Off && !_memorySampler) {
            _memorySampler = MetricSampler::RecorderAs("Memory", "System Used Memory", MetricUnit::Megabytes);
        }
    }
    // Fills a newly shown module at once instead of after half a second, and starts the frame
    // count anew.
    Redraw();
}

void PerformanceMonitor::Update() {
    const float delta = PerGame<FrameTime>().UnscaledDelta;
    ++_frames;
    _sinceRedraw += delta;
    _slowest = std::max(_slowest, delta);
    if (_sinceRedraw >= 0.5f) {
        Redraw();
    }
}

void PerformanceMonitor::Redraw() {
    // SetState can redraw before a frame has been counted, and the test keeps the division from
    // meeting a zero time. Time gathers only together with frames, so `_frames` is then at least
    // 1. 30 frames in 0.5 s read 60 FPS and 16.7 ms.
    if (State(Module::FrameRate) != ModuleState::Off && _sinceRedraw > 0) {
        const float fps = static_cast<float>(_frames) / _sinceRedraw;
        _frameRateText->SetText(fmt::format("<b>{:.0f}</b> FPS\n<size=60%>{:.1f} ms, slowest {:.1f} ms</size>", fps,
                                            1000 * _sinceRedraw / static_cast<float>(_frames), 1000 * _slowest));
    }
    if (State(Module::Memory) != ModuleState::Off && _memorySampler) {
        _memoryText->SetText(
            fmt::format("<b>{:.0f}</b> MB\n<size=60%>used by the game</size>", _memorySampler->Sample()));
    }
    // Cleared even when the modules are off, so time spent hidden does not enter the next figures.
    _sinceRedraw = 0;
    _frames = 0;
    _slowest = 0;
}

Task<> DebugPerformanceSystem::Load(EcsSystems&) {
    ui::UIView& view = ui::UIViews::Get(ui::Views::Debug);
    Task<Ref<PerformanceMonitor>> monitor = view.TryLoad<PerformanceMonitor>(_settings.PerformanceMonitorReference);
    Task<Ref<FPSCounter>> counter = view.TryLoad<FPSCounter>(_settings.FPSCounterReference);
    _monitor = co_await std::move(monitor);
    _fpsCounter = co_await std::move(counter);
    co_await NextFrame();
    if (!_monitor || !_fpsCounter) {
        co_return;
    }
    _fpsCounter->SetActive(false);
    // The monitor's modules begin as Full, so they have to be switched off explicitly.
    for (const Module module : {Module::FrameRate, Module::Memory, Module::Audio, Module::Advanced}) {
        _monitor->SetState(module, State::Off);
    }
    _stateFPS = _stateMemory = State::Off;
}

void DebugPerformanceSystem::Run(EcsSystems&) {
    core::DebugSettings& debug = *_shared->Debug;
    // If either figure is shown, the key hides both; only when both are off does it show them. The
    // settings change even when the screens are missing, since that test comes later.
    if (PerGame<Input>().WasKeyPressed("F2")) {
        const bool on = !(debug.ShowFPS || debug.ShowMemory);
        debug.ShowFPS = on;
        debug.ShowMemory = on;
    }
    if (!_monitor || !_fpsCounter) {
        return;
    }
    if (_fpsCounter->Active() != debug.ShowFPSSimplifed) {
        _fpsCounter->SetActive(debug.ShowFPSSimplifed);
    }
    _stateFPS = debug.ShowFPS ? State::Full : State::Off;
    // SetState redraws and clears the counters, so calling it every frame would keep the
    // half-second period from ever filling.
    if (_monitor->State(Module::FrameRate) != _stateFPS) {
        _monitor->SetState(Module::FrameRate, _stateFPS);
    }
    _stateMemory = debug.ShowMemory ? State::Full : State::Off;
    if (_monitor->State(Module::Memory) != _stateMemory) {
        _monitor->SetState(Module::Memory, _stateMemory);
    }
    const bool anyShown = _stateFPS == State::Full || _stateMemory == State::Full;
    if (_monitor->Active() != anyShown) {
        _monitor->SetActive(anyShown);
    }
}

void DebugPerformanceSystem::Destroy(EcsSystems&) {
    for (const Ref<ui::UIScreen> screen : {Ref<ui::UIScreen>(_monitor), Ref<ui::UIScreen>(_fpsCounter)}) {
        if (screen) {
            ui::UIViews::Unload(screen);
        }
    }
}

} // namespace kestrel::debug
