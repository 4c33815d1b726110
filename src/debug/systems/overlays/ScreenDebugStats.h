#pragma once

#include "core/features/DebugSettings.h"
#include "engine/canvas/graphics/Image.h"
#include "engine/canvas/graphics/Label.h"
#include "engine/ecs/Ecs.h"
#include "ui/library/UIScreen.h"

namespace kestrel::run {
struct SharedData;
}

namespace kestrel::debug {

/// One block of a stats overlay. A renderer without flags is drawn whatever statistics are enabled; the others only
/// while all of their flags are.
struct StatRenderer {
    core::DebugStatId Id{};
    std::function<void(EcsWorld& world, const run::SharedData& shared, std::string& text)> Render;
};

/// The corner of the screen that an overlay keeps to.
namespace StatPlacement {
enum class Kind { LowerLeft, UpperLeft };
/// Pins the rectangle's anchors and pivot to that corner; other kinds leave it alone.
void Apply(Kind kind, UIRect* rect);
} // namespace StatPlacement

/// Rich text in a corner over the game, one block per renderer: the statistics overlay. The frame-rate,
/// level-generation and test-scenario overlays are the same screen under names of their own, so that each shown screen
/// says which it is.
class ScreenDebugStats : public ui::UIScreen {
public:
    [[nodiscard]] StatPlacement::Kind Placement() const { return _placement; }
    void SetPlacement(StatPlacement::Kind kind);
    [[nodiscard]] Color Background() const { return _background->Tint; }
    void SetBackground(Color color) { _background->Tint = color; }
    ScreenDebugStats& Initialize(std::vector<StatRenderer> renderers);

    /// Draws the renderers that `enabled` lets through, each followed by a line break; "no stats enabled" when that
    /// leaves nothing.
    void Render(EcsWorld& world, const run::SharedData& shared, core::DebugStatId enabled);
    [[nodiscard]] const std::string& Text() const { return _text->Text(); }

    void OnEnable() override;

    KESTREL_FIELDS_AFTER(UIScreen, _text, _background, _lowerMargin, _upperMargin)

private:
    void FitBetweenMargins();

    std::vector<StatRenderer> _renderers;
    std::string _builder;
    StatPlacement::Kind _placement = StatPlacement::Kind::LowerLeft;
    Ref<Label> _text;
    Ref<Image> _background;
    /// From the corner, so that the overlay keeps clear of the game's own controls there.
    Vec2 _lowerMargin{24, 24};
    Vec2 _upperMargin{24, 24};
};

/// The frame rate, in the upper left.
class ScreenDebugFrameRate final : public ScreenDebugStats {};
/// The times of the level generation's last frames.
class ScreenDebugMetricsLog final : public ScreenDebugStats {};
/// The test scenario's label, quality, time and build.
class ScreenTestingStats final : public ScreenDebugStats {};

} // namespace kestrel::debug
