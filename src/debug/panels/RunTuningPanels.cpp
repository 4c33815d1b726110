/*
 * Builds the panels that tune a run or its rendering and carries out their actions. Plain on/off
 * settings go through the shared switch helper, while number fields and sliders convert their
 * input before storing it. Other controls act on live objects instead: the movement configuration,
 * the entity world or the renderer's quality settings. Handlers look up the shared settings at
 * each change, since the reset here swaps in a new object while a menu may still be open.
 */
#include "debug/panels/RunTuningPanels.h"

#include "core/features/DebugSettings.h"
#include "debug/menu/DebugMenu.h"
#include "debug/panels/DebugSwitches.h"
#include "engine/base/Runtime.h"
#include "engine/base/Strings.h"
#include "engine/render/QualitySettings.h"
#include "run/flow/RunEvents.h"
#include "run/player/CharacterCollision.h"
#include "run/player/MovementHelper.h"
#include "run/player/PlayerMovementConfig.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace kestrel::debug {

using core::DebugSettings;
using run::PlayerMovementConfig;

namespace {

bool ApproximatelyEqual(float a, float b) {
    return std::abs(b - a) < std::max(0.000001f * std::max(std::abs(a), std::abs(b)), FLT_EPSILON * 8);
}

} // namespace

// Each fixed preset uses one number for both start and end, so "Normal" runs at 27 throughout.
DebugPanelGameSpeed::DebugPanelGameSpeed(std::shared_ptr<PlayerMovementConfig> movementConfig)
    : _movementConfig(std::move(movementConfig)),
      _options{{"Easy", {21, 21}},
               {"Normal", {27, 27}},
               {"Hard", {33, 33}},
               {"Expert", {36, 36}},
               {"Default", {PlayerMovementConfig::NoOverride, PlayerMovementConfig::NoOverride}}} {}

std::string DebugPanelGameSpeed::CurrentOption() const {
    // Both speeds have to match. Overrides of 21 and 27 fit no option, so the name comes back
    // empty and no radio is selected.
    for (const auto& [name, speeds] : _options) {
        if (ApproximatelyEqual(speeds.first, _movementConfig->StartSpeedOverride) &&
            ApproximatelyEqual(speeds.second, _movementConfig->EndSpeedOverride)) {
            return name;
        }
    }
    return {};
}

void DebugPanelGameSpeed::BuildPanel(IDebugMenuBuilder& root) {
    root.Foldout("PLAYER SPEED")->Radios([this](IDebugRadios& radios) {
        const std::string current = CurrentOption();
        std::vector<DebugItem> items;
        for (const auto& option : _options) {
            items.emplace_back(option.first, option.first, option.first == current);
        }
        radios.SetItems(std::move(items));
        radios.onChange().Bind([this](const std::string& name) {
            // A name that is not among the options leaves the overrides alone.
            if (const Speeds* speeds = _options.Find(name)) {
                _movementConfig->SetSpeedOverrides(speeds->first, speeds->second);
            }
        });
    });
}

void DebugPanelGameRevive::BuildPanel(IDebugMenuBuilder& root) {
    const auto group = root.Group();
    group->Header("REVIVE");
    AddSwitch(*group, "INFINITE", _shared, &DebugSettings::InfiniteReviveEnabled);
}

void DebugPanelGameRun::BuildPanel(IDebugMenuBuilder& root) {
    const auto board = root.Group();
    board->Header("BOARD");
    AddSwitch(*board, "TAP FOR BOARD", _shared, &DebugSettings::TapForBoard);
    AddSwitch(*board, "Invincible", _shared, &DebugSettings::Invincibility);
    root.Group()->Button("FINISH RUN")->onClick().Bind([this] { FinishRun(); });
}

void DebugPanelGameRun::FinishRun() const {
    // The player is looked up at the moment of the press, so the button can be built before a run
    // has one.
    const Entity player = _world.FirstEntityWithComponent<run::Player>();
    if (player == NoEntity) {
        return;
    }
    run::MovementHelper(_world).ForceTransitionToDying(player, {}, false, run::DeathReason::Terminated);
}

void DebugPanelInput::BuildPanel(IDebugMenuBuilder& root) {
    const auto group = root.Group();
    group->Header("INPUT");
    AddSwitch(*group, "SHOW GESTURE", _shared, &DebugSettings::ShowGestures);
    group->Header("SWIPE DISTANCE");
    AddSwitch(*group, "ENABLE OVERRIDE", _shared, &DebugSettings::EnableSwipeThresholdOverride);
    const float threshold = _shared.Debug->SwipeThresholdOverride;
    // The field works on text, and the same helper formats and parses it, so what is shown can be
    // read back in.
    group->InputField("THRESHOLD", DebugValueText<float>::Format(threshold), [this](IDebugInputField<>& field) {
        field.SetContent(FieldContentType::Decimal);
        // Read the same way on every machine; a text that is no number keeps the stored threshold.
        field.OnEndEdit().Bind([this](const std::string& text) {
            if (const std::optional<float> value = DebugValueText<float>::Parse(text)) {
                _shared.Debug->SwipeThresholdOverride = *value;
            }
            // Returns the stored value, not the typed text: after "abc" over a stored 82.5 the
            // result is the text for 82.5 again.
            return DebugValueText<float>::Format(_shared.Debug->SwipeThresholdOverride);
        });
    });
}

int DebugPanelLevelGeneration::BudgetOf(float sliderValue) {
    // Casting a float outside the int range is undefined, so the range is checked first. INT_MAX
    // has no exact float, hence the upper bound is INT_MIN negated, exactly 2147483648, and is
    // itself excluded. NaN needs the finite test, because its comparisons are all false.
    if (!std::isfinite(sliderValue) || std::trunc(sliderValue) < static_cast<float>(INT_MIN) ||
        std::trunc(sliderValue) >= -static_cast<float>(INT_MIN)) {
        return INT_MIN;
    }
    // Drops the fraction: 12.9 gives 12 and -0.5 gives 0.
    return static_cast<int>(std::trunc(sliderValue));
}

void DebugPanelLevelGeneration::BuildPanel(IDebugMenuBuilder& root) {
    const auto foldout = root.Foldout("LEVEL GENERATION");
    AddSwitch(*foldout, "DISABLE ENVIRONMENT", _shared, &DebugSettings::LevelGenerationDisableEnvironment);
    AddSwitch(*foldout, "<size=80%>DISABLE THEME UNLOADS</size> <size=60%>(requires restart)</size>", _shared,
              &DebugSettings::LevelGenerationDisableThemeUnload);
    AddSwitch(*foldout, "<size=80%>DISABLE CHUNK UNLOADS</size> <size=60%>(requires restart)</size>", _shared,
              &DebugSettings::LevelGenerationDisableChunkUnload);
    const auto budget = foldout->Group();
    budget->Header("FRAME BUDGET");
    AddSwitch(*budget, "ENABLE OVERRIDE", _shared, &DebugSettings::LevelGenerationOverrideFrameBudget);
    const auto label = [](int milliseconds) { return fmt::format("{} ms", milliseconds); };
    budget->Slider(label(_shared.Debug->LevelGenerationFrameBudget), [this, label](IDebugMenuSlider& slider) {
        slider.SetRange({0, 30});
        slider.SetValue(static_cast<float>(_shared.Debug->LevelGenerationFrameBudget));
        // Label and setting both come from the truncated number: a position of 16.7 stores 16 and
        // shows "16 ms". The slider is held by reference, so it must still exist when its handler
        // runs.
        slider.onChange().Bind([this, label, &slider](float value) {
            _shared.Debug->LevelGenerationFrameBudget = BudgetOf(value);
            slider.SetLabel(label(_shared.Debug->LevelGenerationFrameBudget));
        });
    });
}

std::string DebugPanelQuality::Choose(std::string_view name) {
    auto& quality = PerGame<engine::QualitySettings>();
    const auto& names = quality.Names();
    // A level's number is its position in the name list, and the first match wins. An unknown name
    // changes nothing.
    if (const auto found = std::ranges::find(names, name); found != names.end()) {
        const int level = static_cast<int>(found - names.begin());
        if (level != quality.Level()) {
            quality.SetLevel(level);
        }
    }
    // With no levels there is nothing to index, so the result is an empty string.
    return names.empty() ? std::string() : names[static_cast<std::size_t>(quality.Level())];
}

void DebugPanelQuality::BuildPanel(IDebugMenuBuilder& root) {
    const auto group = root.Group();
    group->Header("QUALITY");
    group->Radios([](IDebugRadios& radios) {
        const auto& quality = PerGame<engine::QualitySettings>();
        std::vector<DebugItem> items;
        for (int level = 0; const std::string& name : quality.Names()) {
            // The id keeps the original spelling and only the label is upper case, because the
            // choice is matched against the names exactly. The counter is compared before it is
            // incremented, so the first name is level 0.
            items.emplace_back(name, Strings::ToUpper(name), level++ == quality.Level());
        }
        radios.SetItems(std::move(items));
        radios.onChange().Bind([](const std::string& name) { return Choose(name); });
    });
}

void DebugPanelReset::BuildPanel(IDebugMenuBuilder& root) {
    root.Group()->Button("RESET ALL DEBUG SETTINGS")->onClick().Bind([this] { ResetAll(); });
}

void DebugPanelReset::ResetAll() const {
    const auto settings = std::make_shared<DebugSettings>();
    // The new settings are in place before they are published or the menu is told to close, so
    // whoever reacts to either already finds them here. Controls that are already built keep
    // showing their old values.
    _shared.Debug = settings;
    // The publisher is optional; an empty std::function would throw std::bad_function_call if
    // called.
    if (_publish) {
        _publish(settings);
    }
    _shared.Events.Push(HideDebugMenuEvent{});
}

} // namespace kestrel::debug
