#pragma once

#include "core/ecs/SystemPhases.h"
#include "core/logging/Log.h"
#include "debug/systems/overlays/ScreenDebugStats.h"
#include "run/flow/SharedData.h"
#include "run/track/generator/GeneratorCommandsSystem.h"

namespace kestrel::debug {

/// Keeps the last twenty slow steps of the track generator and, while `LevelGenerationShowEvents` is on, lists them
/// in the lower left, each duration coloured by how slow it was and each step by what it worked on.
class DebugPerformanceMetricsLogSystem final : public IEcsLoadSystem, public IEcsRunSystem {
public:
    static constexpr std::string_view Template = "ui/screens/debug/DebugMetricsLog";
    static inline const Color Background{0, 0, 0, 0.4f};

    /// The newest events, overwriting the oldest once full.
    class Window {
    public:
        explicit Window(int capacity) : _buffer(capacity) {}
        [[nodiscard]] int Capacity() const { return static_cast<int>(_buffer.size()); }
        [[nodiscard]] int Count() const { return _indexHigh; }
        void Clear() { _indexNext = _indexHigh = 0; }
        void Add(run::LogMetricDurationEvent item);
        /// 0 is the newest, Count() - 1 the oldest.
        [[nodiscard]] const run::LogMetricDurationEvent& ElementAt(int offset) const;

    private:
        std::vector<run::LogMetricDurationEvent> _buffer;
        int _indexNext = 0;
        int _indexHigh = 0;
    };

    struct Threshold {
        TimeSpan Lower;
        Color Tint;
        std::string ColorHex;
        Threshold(float milliseconds, Color color);
        static const Threshold& Default();
    };

    /// Colours by duration: the highest step at or below it.
    class Thresholds {
    public:
        explicit Thresholds(std::vector<Threshold> steps);
        [[nodiscard]] const Threshold& FromElapsed(TimeSpan elapsed) const;
        [[nodiscard]] const std::vector<Threshold>& Steps() const { return _steps; }

    private:
        std::vector<Threshold> _steps;
    };

    explicit DebugPerformanceMetricsLogSystem(Log logger);

    Task<> Load(EcsSystems&) override;
    void Run(EcsSystems&) override;

    void RenderWindow(EcsWorld& world, const run::SharedData& shared, std::string& text) const;
    /// The operation's label and the category's colour.
    [[nodiscard]] static std::pair<std::string_view, std::string> PresentationOf(const run::LogMetricDurationEvent& e);

    [[nodiscard]] const Ref<ScreenDebugStats>& Screen() const { return _screen; }

private:
    Log _logger;
    Window _window{20};
    Thresholds _thresholds;
    bool _windowRequiresRender = true;
    EcsShared<run::SharedData> _shared{this};
    Ref<ScreenDebugStats> _screen;
};

} // namespace kestrel::debug
