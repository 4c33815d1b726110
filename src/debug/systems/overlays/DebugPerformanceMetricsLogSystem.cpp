/*
 * Gathers slow generator steps from each frame's events into a fixed ring and draws them as rich
 * text. Run is the only writer: it filters and adds events, empties the ring on a reset, and
 * raises a flag whenever the contents changed. The screen reads the ring back through the render
 * callback set up in Load, which calls RenderWindow. Gathering goes on while the panel is hidden
 * or not yet loaded, so opening it shows what happened before. The callback holds `this`, so the
 * system must stay alive and in place for as long as the screen may render.
 */
#include "debug/systems/overlays/DebugPerformanceMetricsLogSystem.h"

#include "core/features/DebugSettings.h"
#include "debug/systems/overlays/DebugPerformanceMetricsSystems.h"
#include "ui/library/UIView.h"

#include <fmt/format.h>

namespace kestrel::debug {
namespace {

using run::LogMetricCategory;
using run::LogMetricDurationEvent;
using run::LogMetricOperation;

// The strings are function statics, so each is made once and the returned reference stays valid. A
// category without a colour of its own falls to the named "grey".
const std::string& CategoryColor(LogMetricCategory category) {
    static const std::string Level = HexColor({0.503f, 0.803f, 0.917f, 1});
    static const std::string Environment = HexColor({0.503f, 0.908f, 0.553f, 1});
    static const std::string Objects = HexColor({0.55f, 0.66f, 0.89f, 1});
    static const std::string Other = "grey";
    switch (category) {
    case LogMetricCategory::Level:
        return Level;
    case LogMetricCategory::Environment:
        return Environment;
    case LogMetricCategory::Objects:
        return Objects;
    default:
        return Other;
    }
}

// Divides as double, so the fraction of a millisecond is kept for the filter and the printed
// figure.
float Milliseconds(TimeSpan span) {
    return static_cast<float>(static_cast<double>(span.Ticks()) / TimeSpan::TicksPerMillisecond);
}

// The order here is free, as Thresholds sorts the steps. The step at 0 takes in every duration
// from nought up, which leaves Threshold::Default() for negative ones.
std::vector<DebugPerformanceMetricsLogSystem::Threshold> Steps() {
    return {{16, {0.9f, 0.1f, 0.11f, 1}},
            {7, {0.87f, 0.54f, 0.18f, 1}},
            {3, {0.97f, 0.85f, 0.24f, 1}},
            {0, {0.92f, 0.95f, 1, 1}}};
}

} // namespace

// Writes at `_indexNext` and wraps round. With room for 20, the 21st event lands in slot 0 over
// the oldest, and the next write goes to slot 1.
void DebugPerformanceMetricsLogSystem::Window::Add(LogMetricDurationEvent item) {
    const int written = _indexNext;
    _buffer[written] = std::move(item);
    _indexNext = (_indexNext + 1) % Capacity();
    // Grows with the filled slots and stops at the capacity, because `written` never passes the
    // last slot; that makes it the count.
    _indexHigh = std::max(_indexHigh, written + 1);
}

// The capacity is added before the remainder because the index can drop below nought. With 20
// slots and `_indexNext` at 1, offset 0 gives slot 0 and offset 1 gives slot 19. The offset must
// lie below Count(), or a slot that was cleared or never filled is read.
const LogMetricDurationEvent& DebugPerformanceMetricsLogSystem::Window::ElementAt(int offset) const {
    return _buffer[(_indexNext - 1 - offset + Capacity()) % Capacity()];
}

DebugPerformanceMetricsLogSystem::Threshold::Threshold(float milliseconds, Color color)
    : Lower(TimeSpan::FromMilliseconds(milliseconds)), Tint(color), ColorHex(HexColor(color)) {}

const DebugPerformanceMetricsLogSystem::Threshold& DebugPerformanceMetricsLogSystem::Threshold::Default() {
    static const Threshold Default(0, {0.5f, 0.5f, 0.5f, 1});
    return Default;
}

// Ascending order is what the backward search in FromElapsed relies on, and it also sets the order
// of the legend: 0, 3, 7, 16.
DebugPerformanceMetricsLogSystem::Thresholds::Thresholds(std::vector<Threshold> steps) : _steps(std::move(steps)) {
    std::ranges::sort(_steps, {}, &Threshold::Lower);
}

// Searches from the highest step down and takes the first that the duration reaches. 8 ms passes
// over 16 and stops at 7; exactly 7 ms gets the same step.
const DebugPerformanceMetricsLogSystem::Threshold&
DebugPerformanceMetricsLogSystem::Thresholds::FromElapsed(TimeSpan elapsed) const {
    for (auto step = _steps.rbegin(); step != _steps.rend(); ++step) {
        if (step->Lower <= elapsed) {
            return *step;
        }
    }
    return Threshold::Default();
}

DebugPerformanceMetricsLogSystem::DebugPerformanceMetricsLogSystem(Log logger)
    : _logger(std::move(logger)), _thresholds(Steps()) {}

// `_screen` stays null until the load has finished, which is why Run tests it before each use.
Task<> DebugPerformanceMetricsLogSystem::Load(EcsSystems&) {
    ui::UIView& view = ui::UIViews::Get(ui::UIViewHandle::Make("metrics-log", ui::Views::Debug.Weight - 1));
    _screen =
        co_await view.TryLoad<ScreenDebugMetricsLog>(AssetRef{std::string(Template)}, [this](ScreenDebugStats& screen) {
            screen.SetPlacement(StatPlacement::Kind::LowerLeft);
            screen.SetBackground(Background);
            screen.Initialize({{.Render = [this](EcsWorld& world, const run::SharedData& shared, std::string& text) {
                RenderWindow(world, shared, text);
            }}});
        });
}

void DebugPerformanceMetricsLogSystem::Run(EcsSystems& systems) {
    const core::DebugSettings& debug = *_shared->Debug;
    for (const LogMetricDurationEvent& event : _shared->Events.All<LogMetricDurationEvent>()) {
        if (Milliseconds(event.Elapsed) >= debug.LevelGenerationEventFilterThreshold) {
            _window.Add(event);
            _windowRequiresRender = true;
        }
    }
    // Handled after the events are added, so slow steps from the same frame as the reset are
    // dropped too.
    if (_shared->Events.Last<ResetMetricsEvent>()) {
        _window.Clear();
        _windowRequiresRender = true;
    }
    if (!_screen) {
        return;
    }
    const bool shown = debug.LevelGenerationShowEvents;
    if (_screen->Active() != shown) {
        _screen->SetActive(shown);
    }
    // The flag is lowered only after a draw, so changes made while hidden are drawn on the first
    // shown frame. It starts raised, so the empty notice is drawn as well.
    if (shown && _windowRequiresRender) {
        _screen->Render(systems.World(), *_shared, {});
        _windowRequiresRender = false;
    }
}

// The label views a string literal and so may outlive the event. Both kinds of processing share
// one label.
std::pair<std::string_view, std::string>
DebugPerformanceMetricsLogSystem::PresentationOf(const LogMetricDurationEvent& e) {
    std::string_view label = "unknown";
    switch (e.Operation) {
    case LogMetricOperation::InstantiateChunk:
        label = "instantiate";
        break;
    case LogMetricOperation::DestroyChunk:
        label = "destroy";
        break;
    case LogMetricOperation::ProcessChunk:
    case LogMetricOperation::ProcessDeferred:
        label = "process";
        break;
    case LogMetricOperation::Release:
        label = "release";
        break;
    default:
        break;
    }
    return {label, CategoryColor(e.Category)};
}

// Appends rows from the oldest to the newest, so the latest event stands at the bottom. The
// header's column positions are repeated in each row's format and must be changed together with
// it.
void DebugPerformanceMetricsLogSystem::RenderWindow(EcsWorld&, const run::SharedData&, std::string& text) const {
    if (_window.Count() == 0) {
        text += "no events captured...";
        return;
    }
    text += "<size=80%>";
    text += "<pos=1em><color=white><b>ms</b></color><pos=4em><color=white><b>key</b></color>"
            "<pos=9em><color=white><b>label</b></color>\n";
    int previousFrame = -1;
    for (int offset = _window.Count() - 1; offset >= 0; --offset) {
        const LogMetricDurationEvent& e = _window.ElementAt(offset);
        const auto [label, categoryColor] = PresentationOf(e);
        const std::string& durationColor = _thresholds.FromElapsed(e.Elapsed).ColorHex;
        // A dash marks where a new frame begins: rows from frames 5, 5 and 6 get a dash, nothing
        // and a dash. The starting value of -1 gives the first row its dash.
        const std::string_view mark = e.Frame == previousFrame ? "" : "-";
        previousFrame = e.Frame;
        // The duration is padded to four characters with a leading zero, so 3.2 prints as 03.2 and
        // lines up with 12.3.
        text +=
            fmt::format("<pos=0em><color=grey>{}</color><pos=1em><color={}>{:04.1f}</color><pos=4em><color={}>{}"
                        "</color><pos=9em><color={}>{}</color>\n",
                        mark, durationColor, Milliseconds(e.Elapsed), categoryColor, label, categoryColor, e.Target);
    }
    text += "</size>\n";
    text += "<size=60%>";
    text += fmt::format("keys: <color={}>level</color> / <color={}>environment</color> / <color={}>objects</color>\n",
                        CategoryColor(LogMetricCategory::Level), CategoryColor(LogMetricCategory::Environment),
                        CategoryColor(LogMetricCategory::Objects));
    text += "thresholds: ";
    // Read from the same steps that colour the rows, so the legend follows any change to them.
    const std::vector<Threshold>& steps = _thresholds.Steps();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (i > 0) {
            text += " / ";
        }
        text += fmt::format("<color={}>{}ms</color>", steps[i].ColorHex, Milliseconds(steps[i].Lower));
    }
    text += "</size>\n";
}

} // namespace kestrel::debug
