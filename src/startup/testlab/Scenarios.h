#pragma once

#include "debug/testlab/ScenarioDriverSystems.h"
#include "debug/testlab/TestingMetricsSystem.h"
#include "gamedata/DataTag.h"
#include "startup/systems/GameSystemsBuilder.h"
#include "startup/testlab/Scenario.h"

namespace kestrel::engine {
class TypeRegistry;
}
namespace kestrel::economy {
class ThemeStackConfig;
}
namespace kestrel::run {
class SchedulerChunksetSequentialConfig;
class VfxThemeConfig;
struct BoardReferencesConfig;
} // namespace kestrel::run

// The six kinds of scenario. Each plays on the game's systems as a player would meet them, with the player's part
// taken by the test options and by the systems of debug/testlab.

namespace kestrel::startup {

/// Endless runs on a chosen district, one after another, with death on and nobody steering, until the duration has
/// passed over all of them.
class MultipleDeathsScenario : public Scenario {
public:
    Task<> Run(std::shared_ptr<ScenarioRun> run) override;
    /// The short tree, and the check of which districts are present.
    [[nodiscard]] std::optional<BootstrapNode> GetBootstrapSequence(DiContainer& container,
                                                                    const std::shared_ptr<Services>&) const override;

    KESTREL_FIELDS_AFTER(Scenario, _durationInSeconds, _qualityLevel, _schedulerTag, _districtTag)

protected:
    float _durationInSeconds = 60;
    std::string _qualityLevel;
    DataTag _schedulerTag;
    DataTag _districtTag;
};

/// An endless run that is kept alive until `_tryReviveAfter` seconds of run time, then dies; the revive offer is
/// turned down. The run ends there, or at the duration.
class ReviveNoAdScenario : public MultipleDeathsScenario {
public:
    Task<> Run(std::shared_ptr<ScenarioRun> run) override;

    KESTREL_FIELDS_AFTER(MultipleDeathsScenario, _tryReviveAfter)

protected:
    /// Also what the advert kind does, which presses the advert button besides.
    Task<> PlayRevive(std::shared_ptr<ScenarioRun> run, bool pressAdvert);

    float _tryReviveAfter = 40;
};

/// As ReviveNoAdScenario, but the revive offer is answered with an advert whenever one can be played.
class PlayAdScenario final : public ReviveNoAdScenario {
public:
    Task<> Run(std::shared_ptr<ScenarioRun> run) override;
    [[nodiscard]] std::optional<BootstrapNode> GetBootstrapSequence(DiContainer& container,
                                                                    const std::shared_ptr<Services>&) const override;
};

/// A run of fixed seed, rider, district and chunks, without deaths, measured throughout.
class TimedDeterministicRunScenario : public Scenario {
public:
    Task<> Run(std::shared_ptr<ScenarioRun> run) override;

    KESTREL_FIELDS_AFTER(Scenario, DurationInSeconds, QualityLevel, RandomSeed, _rider, _district, _chunkset,
                         _collectMetrics)

    float DurationInSeconds = 60;
    std::string QualityLevel;
    int RandomSeed = 1234;

protected:
    /// What the kind adds to the systems of a run.
    virtual void AddRunSystems(AdditiveSystems&) const {}

    DataTag _rider;
    std::shared_ptr<economy::ThemeStackConfig> _district;
    std::shared_ptr<run::SchedulerChunksetSequentialConfig> _chunkset;
    debug::TestingMetrics _collectMetrics = debug::TestingMetrics::Detailed;
};

/// The timed run, lasting three seconds for each effect of the theme and each board's effects.
class TimedDeterministicRunVfxSpawnScenario final : public TimedDeterministicRunScenario {
public:
    Task<> Run(std::shared_ptr<ScenarioRun> run) override;

    KESTREL_FIELDS_AFTER(TimedDeterministicRunScenario, SpawnsPerVFX, _vfxThemeConfig, boardVfxs)

    int SpawnsPerVFX = 3;
    std::vector<std::shared_ptr<run::BoardReferencesConfig>> boardVfxs;

    /// Seconds: three for each effect, whatever `SpawnsPerVFX` says.
    [[nodiscard]] float EffectsDuration() const;

protected:
    void AddRunSystems(AdditiveSystems& systems) const override;

private:
    std::shared_ptr<run::VfxThemeConfig> _vfxThemeConfig;
};

/// A walk through the menus of home, measured, that ends when its steps are done.
class UiInteractionScenario final : public Scenario {
public:
    Task<> Run(std::shared_ptr<ScenarioRun> run) override;
    [[nodiscard]] std::optional<BootstrapNode> GetBootstrapSequence(DiContainer& container,
                                                                    const std::shared_ptr<Services>&) const override;

    KESTREL_FIELDS_AFTER(Scenario, _config, _collectMetrics)

private:
    std::shared_ptr<debug::UIInteractionScenarioConfig> _config;
    debug::TestingMetrics _collectMetrics = debug::TestingMetrics::Detailed;
};

/// The scenarios' classes, for content.
void RegisterScenarioTypes(engine::TypeRegistry& types);

} // namespace kestrel::startup
