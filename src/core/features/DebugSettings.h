/*
 * Holds the debug switches with their defaults, and the codec that stores a wrapped switch as a
 * small JSON object. DebugSetting converts to and from its plain value, so code can use a switch
 * like a bool or a number, while the codec handles the wrapping and leaves the value to the JSON
 * support for its own type.
 */
#pragma once

#include "core/features/FeatureFlags.h"
#include "engine/json/JsonCodec.h"

namespace kestrel::core {

/// Bit flags: the groups of the statistics overlay.
enum class DebugStatId {
    // Each value is a bit of its own, so several groups fit in one number: Time and Position
    // together are 1 + 4 = 5.
    Time = 1,
    Speed = 2,
    Position = 4,
    Movement = 8,
    Chunk = 16,
    TutorialStep = 32,
    PickupStats = 64,
    Score = 128,
    GameIntent = 256,
    Scheduler = 512
};
BOOST_DESCRIBE_ENUM(DebugStatId, Time, Speed, Position, Movement, Chunk, TutorialStep, PickupStats, Score, GameIntent,
                    Scheduler)

/// One debug switch. It reads as its value, and is stored as {"v": value}.
template <class T>
struct DebugSetting {
    // Value-initialised, so a switch that is given no default below starts as false or 0.
    T v{};

    DebugSetting() = default;
    // Deliberately not explicit: the defaults below, such as `= 60`, rely on this conversion.
    DebugSetting(T value) : v(value) {}
    operator T() const { return v; }
};

/// Every debug switch of the game. Without debugging nothing reads or writes its file, and these defaults hold.
struct DebugSettings {
    template <class T>
    using Setting = DebugSetting<T>;
    static constexpr std::string_view SettingsId = "debug_settings";

    Setting<bool> ShowFPS;
    Setting<bool> ShowFPSSimplifed;
    Setting<bool> ShowMemory;
    Setting<bool> FrameDelayEnabled;
    Setting<int> FrameDelayTargetFPS = 60;
    Setting<bool> ShowMetrics;
    Setting<float> MetricsSpikeThreshold = 2.0f;
    Setting<bool> ShowGestures;
    Setting<bool> EnableSwipeThresholdOverride;
    Setting<float> SwipeThresholdOverride = 83.0f;
    Setting<bool> ShowColliders;
    Setting<bool> ShowEdgeForgivenessJumpIndicators;
    Setting<float> EdgeForgivenessBottomHeight = 0.35f;
    Setting<bool> ShowStats;
    // Starts as 0, which is none of the flags. A combination such as 5 has no enumerator name,
    // which is why it matters that the codec writes enums as numbers.
    Setting<DebugStatId> StatsEnabled;
    Setting<bool> UnlockAllRiders;
    Setting<bool> UnlockAllBoards;
    Setting<bool> SchedulingOverrideEnable;
    // These three are not wrapped, so the codec below does not apply to them. As optionals they
    // can tell an absent value from an empty string or list.
    std::optional<std::string> SchedulerID;
    std::optional<std::string> SchedulingSeed;
    std::optional<std::vector<int>> SchedulerDistricts;
    Setting<bool> LevelGenerationDisableEnvironment;
    Setting<bool> LevelGenerationDisableThemeUnload;
    Setting<bool> LevelGenerationDisableChunkUnload;
    Setting<bool> LevelGenerationOverrideFrameBudget;
    Setting<int> LevelGenerationFrameBudget = 3;
    Setting<bool> LevelGenerationCaptureEvents;
    Setting<bool> LevelGenerationShowEvents;
    Setting<float> LevelGenerationEventFilterThreshold = 3.0f;
    Setting<bool> TapForBoard;
    Setting<bool> Invincibility;
    Setting<int> SpawnIndex = -1;
    Setting<int> SpawnDistance = 10;
    Setting<bool> InfiniteReviveEnabled;
    // Each element is wrapped on its own. FeatureService edits this list in place, and clears it
    // if two entries name the same feature.
    std::vector<Setting<FeatureSetting>> FeatureSettings;
    // Names every member above; a new switch has to be added here as well.
    KESTREL_FIELDS(ShowFPS, ShowFPSSimplifed, ShowMemory, FrameDelayEnabled, FrameDelayTargetFPS, ShowMetrics,
                   MetricsSpikeThreshold, ShowGestures, EnableSwipeThresholdOverride, SwipeThresholdOverride,
                   ShowColliders, ShowEdgeForgivenessJumpIndicators, EdgeForgivenessBottomHeight, ShowStats,
                   StatsEnabled, UnlockAllRiders, UnlockAllBoards, SchedulingOverrideEnable, SchedulerID,
                   SchedulingSeed, SchedulerDistricts, LevelGenerationDisableEnvironment,
                   LevelGenerationDisableThemeUnload, LevelGenerationDisableChunkUnload,
                   LevelGenerationOverrideFrameBudget, LevelGenerationFrameBudget, LevelGenerationCaptureEvents,
                   LevelGenerationShowEvents, LevelGenerationEventFilterThreshold, TapForBoard, Invincibility,
                   SpawnIndex, SpawnDistance, InfiniteReviveEnabled, FeatureSettings)
};

} // namespace kestrel::core

// Chosen for every DebugSetting, whatever its value type.
template <class T>
struct kestrel::engine::JsonCodec<kestrel::core::DebugSetting<T>> {
    static void Read(JsonReader& reader, const Json& json, core::DebugSetting<T>& setting) {
        // The reset comes first, so null or an object without "v" leaves the value type's own zero
        // and not the member's default: FrameDelayTargetFPS would become 0 here, not 60.
        setting = {};
        if (const Json* value = json.IsNull() ? nullptr : json.AsObject().Find("v")) {
            reader.Read("v", *value, setting.v);
        }
    }
    static Json Write(const core::DebugSetting<T>& setting, JsonDialect) {
        return Json::Object{{"v", ToJson(setting.v, {.EnumsAsNumbers = true})}};
    }
};
