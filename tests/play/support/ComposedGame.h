#pragma once

#include "core/features/FeatureService.h"
#include "play/support/Play.h"
#include "startup/DefaultContext.h"
#include "startup/GameReferences.h"
#include "startup/systems/GameSystemsBuilder.h"

namespace kestrel {

/// The whole game composed as the entry point composes it, but step by step by the test, so that the systems can be
/// built with options that the shipped entry leaves alone: debugging on, systems of the test's own. The entry's own
/// start is put out of the way.
class ComposedGame {
public:
    ~ComposedGame() { Stop(); }

    /// A driver on these options, as far as the filled root container.
    startup::GameReferences Launch(const drive::DriverOptions& options,
                                   const std::function<void(startup::Game&)>& prepare = {});
    /// Launches, runs the start-up tree and starts the systems, built as `configure` sets the builder.
    void Start(const drive::DriverOptions& options, const std::function<void(startup::GameSystemsBuilder&)>& configure,
               const std::function<void(startup::Game&)>& prepare = {});
    /// The systems first, since they refer to the container's services; then the driver.
    void Stop();

    template <class T>
    T Finish(Task<T> task) {
        Drive->Until([&] { return task.IsDone(); }, 1200);
        return task.Result();
    }
    [[nodiscard]] DiContainer& Container() const { return _context->Container(); }
    [[nodiscard]] DiContainer& Root() const { return _root->Container(); }

    std::optional<Play> Drive;
    Ref<run::GameSystemsRunner> Runner;

private:
    std::shared_ptr<startup::DefaultContext> _root;
    std::shared_ptr<Context> _context;
};

/// Writes the data folder's debug settings, which a game with debugging on reads at its start, with these switches.
void WriteDebugFeatures(const SaveFolder& saves, const std::vector<std::pair<Feature, FeatureState>>& features);

} // namespace kestrel
