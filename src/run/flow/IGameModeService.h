#pragma once

#include "engine/tasks/Task.h"
#include "run/flow/GameIntent.h"

namespace kestrel::economy {
class ThemeStackConfig;
}

namespace kestrel::run {

class SchedulerChunksetSequentialConfig;
using economy::ThemeStackConfig;

struct FiniteGameModeSettings {
    DataTag Rider;
    std::shared_ptr<ThemeStackConfig> District;
    std::shared_ptr<SchedulerChunksetSequentialConfig> Chunkset;
    std::string TrialId;
    std::string TrialNameIdentifier;
};

struct TestlabGameModeSettings {
    int Seed = 0; ///< The same seed lays the same track.
    DataTag Rider;
    std::shared_ptr<ThemeStackConfig> District;
    std::shared_ptr<SchedulerChunksetSequentialConfig> Chunkset;
};

/// Prepares a run behind the transition screen: wipes in, publishes the intent, waits until it is ready, wipes out.
/// The forms without a task log their failure.
class IGameModeService {
public:
    virtual ~IGameModeService() = default;

    /// A copy; all zero before the first entry.
    [[nodiscard]] virtual GameIntent Intent() const = 0;

    virtual void EnterInfiniteGameMode() = 0;
    virtual Task<> EnterInfiniteGameModeAsync() = 0;
    virtual void EnterFiniteGameMode(FiniteGameModeSettings settings) = 0;
    virtual Task<> EnterFiniteGameModeAsync(FiniteGameModeSettings settings) = 0;
    /// A trial's run with its track built, for a payer that takes a ticket only for a run that starts; throws where
    /// the entry would fail. Nothing is shown or published.
    [[nodiscard]] virtual GameIntent PrepareFiniteGameMode(FiniteGameModeSettings settings) = 0;
    /// Enters a run that PrepareFiniteGameMode built.
    virtual void EnterPreparedGameMode(GameIntent intent) = 0;
    virtual void EnterTestlabGameMode(TestlabGameModeSettings settings) = 0;
    virtual Task<> EnterTestlabGameModeAsync(TestlabGameModeSettings settings) = 0;
};

} // namespace kestrel::run
