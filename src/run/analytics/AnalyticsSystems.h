#pragma once

// What happens in a run and in the menus, as analytics events. These systems change nothing but the profile's record
// of which milestones have been reported.

#include "core/container/DiContainer.h"
#include "core/ecs/SystemPhases.h"
#include "engine/ecs/Ecs.h"
#include "run/analytics/AnalyticsComponents.h"
#include "run/flow/GameIntent.h"
#include "run/flow/SharedData.h"
#include "run/track/generator/GeneratorHelper.h"

namespace kestrel::economy {
class IBoardService;
}

namespace kestrel::economy {
class CharactersDataConfig;
}

namespace kestrel::run {

using economy::CharactersDataConfig;
struct ReviveConfig;

/// The numbers are those of the game being played, from 1, so long as the profile has not been credited with it.
struct RunAnalyticsHelper {
    [[nodiscard]] static int GetGameNumber(const GameIntent& intent, profile::PlayerProfile& profile);
    [[nodiscard]] static int GetRunNumber(const GameIntent& intent, const SharedData& shared);
    [[nodiscard]] static std::vector<std::string> GetActiveFeatures(const GameIntent& intent);
};

/// "game_start", on the way from home into a run.
class StartRunAnalyticsSystem final : public IEcsInitSystem {
public:
    using Dependencies = Needs<economy::IBoardService&, CharactersDataConfig&>;
    StartRunAnalyticsSystem(const economy::IBoardService& boards, const CharactersDataConfig& characters)
        : _boards(boards), _characters(characters) {}

    void Init(EcsSystems&) override;

private:
    const economy::IBoardService& _boards;
    const CharactersDataConfig& _characters;
    EcsShared<SharedData> _shared{this};
    EcsSingleton<GameIntent> _intent{this};
};

/// The milestones of the first runs, and each offer of a revive with its answer.
class InRunAnalyticsSystem final : public IEcsInitSystem, public IEcsRunSystem {
public:
    explicit InRunAnalyticsSystem(std::shared_ptr<ReviveConfig> revive) : _revive(std::move(revive)) {}

    void Init(EcsSystems&) override;
    void Run(EcsSystems&) override;

private:
    void PostOnboardingSteps();
    void PostReviveEvents() const;

    std::shared_ptr<ReviveConfig> _revive;
    EcsShared<SharedData> _shared{this};
    EcsFilter<FTUEAnalyticsComponent, Without<ProcessedComponent>> _steps{this};
};

/// "run_finish". It must come before the run is credited to the profile.
class EndRunAnalyticsSystem final : public IEcsInitSystem {
public:
    using Dependencies = Needs<CharactersDataConfig&>;
    explicit EndRunAnalyticsSystem(const CharactersDataConfig& characters) : _characters(characters) {}

    void Init(EcsSystems&) override;

private:
    const CharactersDataConfig& _characters;
    EcsShared<SharedData> _shared{this};
    EcsSingleton<GameIntent> _intent{this};
    GeneratorHelper _generator{this};
};

/// The milestones of the menus, each once in a profile's life.
class UIAnalyticsSystem final : public IEcsInitSystem, public IEcsRunSystem {
public:
    void Init(EcsSystems&) override { CheckScreens(); }
    void Run(EcsSystems&) override;

private:
    void CheckScreens() const;

    EcsShared<SharedData> _shared{this};
};

/// Reports each return to the game to the social network.
class FacebookPauseSystem final : public IEcsRefocusSystem {
public:
    void Refocus(bool isPause) override;
};

} // namespace kestrel::run
