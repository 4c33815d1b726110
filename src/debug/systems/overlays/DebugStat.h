#pragma once

#include "debug/systems/overlays/ScreenDebugStats.h"

namespace kestrel::debug {

/// The statistics of a run that the stats overlays draw, each as a line or block of rich text read from the default
/// world and the shared record. A renderer appends no line break at its end unless its format has one.
struct DebugStat {
    using ID = core::DebugStatId;
    /// Its `Id` is 0 for a renderer that is drawn whatever is enabled.
    using Renderer = StatRenderer;
    using RenderFunction = decltype(StatRenderer::Render);

    static constexpr ID None{};
    /// Every flag of `ID`.
    [[nodiscard]] static ID All();

    /// The renderers of every flag, in the order of the flags.
    [[nodiscard]] static std::vector<Renderer> FlaggedRenderers();

    static void RenderTime(EcsWorld& world, const run::SharedData& shared, std::string& text);
    static void RenderPlayerSpeed(EcsWorld& world, const run::SharedData& shared, std::string& text);
    static void RenderPlayerPosition(EcsWorld& world, const run::SharedData& shared, std::string& text);
    static void RenderPlayerMovement(EcsWorld& world, const run::SharedData& shared, std::string& text);
    static void RenderScheduler(EcsWorld& world, const run::SharedData& shared, std::string& text);
    static void RenderCurrentChunk(EcsWorld& world, const run::SharedData& shared, std::string& text);
    static void RenderQualityLevel(EcsWorld& world, const run::SharedData& shared, std::string& text);
    static void RenderTutorialStep(EcsWorld& world, const run::SharedData& shared, std::string& text);
    static void RenderPickupStats(EcsWorld& world, const run::SharedData& shared, std::string& text);
    static void RenderScore(EcsWorld& world, const run::SharedData& shared, std::string& text);
    static void RenderGameIntent(EcsWorld& world, const run::SharedData& shared, std::string& text);

    /// Appends the value as it is.
    [[nodiscard]] static RenderFunction RenderStatic(std::string value);
    /// "name: value", with the value in white.
    [[nodiscard]] static RenderFunction RenderStaticField(std::string_view name, std::string_view value);
};

} // namespace kestrel::debug
