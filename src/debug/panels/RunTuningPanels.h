#pragma once

// The small panels that change how a run plays or is drawn. Their switches are debug settings, read where they act.

#include "debug/menu/IDebugMenuBuilder.h"
#include "engine/base/OrderedMap.h"
#include "run/flow/SharedData.h"

namespace kestrel::run {
struct PlayerMovementConfig;
struct InputConfig;
} // namespace kestrel::run

namespace kestrel::debug {

/// Presets of the rider's speed, written into the movement configuration in memory: they hold until the game ends.
class DebugPanelGameSpeed final : public IDebugPanel {
public:
    /// Start and end speed; `NoOverride` for both gives the configuration's own curve.
    using Speeds = std::pair<float, float>;

    explicit DebugPanelGameSpeed(std::shared_ptr<run::PlayerMovementConfig> movementConfig);
    void BuildPanel(IDebugMenuBuilder& root) override;

    [[nodiscard]] const OrderedMap<std::string, Speeds>& Options() const { return _options; }
    /// The option whose speeds are the configuration's overrides, or empty.
    [[nodiscard]] std::string CurrentOption() const;

private:
    std::shared_ptr<run::PlayerMovementConfig> _movementConfig;
    OrderedMap<std::string, Speeds> _options;
};

class DebugPanelGameRevive final : public IDebugPanel {
public:
    explicit DebugPanelGameRevive(run::SharedData& shared) : _shared(shared) {}
    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    run::SharedData& _shared;
};

/// Board taps, invincibility, and ending the run at once through the ordinary death.
class DebugPanelGameRun final : public IDebugPanel {
public:
    DebugPanelGameRun(run::SharedData& shared, EcsWorld& world) : _shared(shared), _world(world) {}
    void BuildPanel(IDebugMenuBuilder& root) override;
    /// Nothing without a rider.
    void FinishRun() const;

private:
    run::SharedData& _shared;
    EcsWorld& _world;
};

/// The gesture overlay and the stored swipe threshold, which is typed as "90" or "82.5" on every machine.
class DebugPanelInput final : public IDebugPanel {
public:
    DebugPanelInput(run::SharedData& shared, std::shared_ptr<run::InputConfig> inputConfig)
        : _shared(shared), _inputConfig(std::move(inputConfig)) {}
    void BuildPanel(IDebugMenuBuilder& root) override;

private:
    run::SharedData& _shared;
    std::shared_ptr<run::InputConfig> _inputConfig; ///< Kept for the panel's makers; not read.
};

class DebugPanelLevelGeneration final : public IDebugPanel {
public:
    explicit DebugPanelLevelGeneration(run::SharedData& shared) : _shared(shared) {}
    void BuildPanel(IDebugMenuBuilder& root) override;
    /// Whole milliseconds toward zero; the smallest int for a value that is not finite.
    [[nodiscard]] static int BudgetOf(float sliderValue);

private:
    run::SharedData& _shared;
};

/// The quality levels of the renderer; the radios always show the level in force.
class DebugPanelQuality final : public IDebugPanel {
public:
    void BuildPanel(IDebugMenuBuilder& root) override;
    /// Makes the named level current unless it already is, and gives the name of the level in force afterwards.
    static std::string Choose(std::string_view name);
};

/// Puts every debug switch back to its default, closes the menu, and hands the new settings to `publish`, which
/// stores them wherever else the game keeps them.
class DebugPanelReset final : public IDebugPanel {
public:
    using Publish = std::function<void(const std::shared_ptr<core::DebugSettings>&)>;

    DebugPanelReset(run::SharedData& shared, Publish publish) : _shared(shared), _publish(std::move(publish)) {}
    void BuildPanel(IDebugMenuBuilder& root) override;
    void ResetAll() const;

private:
    run::SharedData& _shared;
    Publish _publish;
};

} // namespace kestrel::debug
