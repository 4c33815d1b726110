#pragma once

#include "core/features/FeatureService.h"
#include "play/debug/PanelHarness.h"
#include "play/support/ComposedGame.h"
#include "startup/systems/GameSystemsBuilder.h"

#include <gmock/gmock.h>

namespace kestrel::debug::panels {

/// The whole game at home, with debugging on, on a veteran's profile; a panel is made from the game's container as
/// the menu makes it, and built into a harness.
class PanelsGame : public testing::Test {
protected:
    /// Online with the built-in services unless `online` is false; `change` edits the veteran before the start.
    void Start(bool online = true, const std::function<void(profile::Profile&)>& change = {},
               const std::vector<std::pair<Feature, FeatureState>>& features = {},
               const std::function<void(startup::Game&)>& prepare = {}) {
        _saves.WriteVeteran(change);
        if (!features.empty()) {
            WriteDebugFeatures(_saves, features);
        }
        const drive::DriverOptions options = online ? Play::Online(_saves) : Play::Options(_saves);
        _game.Start(options, [](startup::GameSystemsBuilder& builder) { builder.EnableDebugging = true; }, prepare);
        ASSERT_TRUE(_game.Drive->Until([&] { return State() == run::GameState::Home; }, 2400));
        _game.Drive->Step(60);
    }

    template <class T>
    std::shared_ptr<T> Make() {
        return _game.Container().Instantiate<T>();
    }
    template <class T>
    std::shared_ptr<T> Build() {
        std::shared_ptr<T> panel = Make<T>();
        _panel.Build(*panel);
        return panel;
    }
    template <class T = void>
    void Finish(Task<T> task) {
        _game.Drive->Until([&] { return task.IsDone(); }, 1200);
        ASSERT_TRUE(task.IsDone());
        task.Result();
    }
    [[nodiscard]] run::GameState State() const { return _game.Runner->Systems->States.Current(); }
    [[nodiscard]] profile::PlayerProfile& Profile() const { return *Shared().Profile; }
    [[nodiscard]] run::SharedData& Shared() const { return *_game.Runner->Systems->Shared; }
    [[nodiscard]] DiContainer& Container() const { return _game.Container(); }

    SaveFolder _saves;
    ComposedGame _game;
    PanelHarness _panel;
};

} // namespace kestrel::debug::panels
