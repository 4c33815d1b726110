#pragma once

#include "startup/GameReferences.h"
#include "startup/systems/GameSystemsBuilder.h"

namespace kestrel::startup {

/// What the groups are made from, while GameSystemsBuilder makes them.
///
/// Systems run in the order in which they are added, except that one with a declared predecessor runs after all those
/// that have none. Much behaviour depends on this order.
struct Composition {
    const GameSystemsBuilder& Options;
    DiContainer& Container;
    const GameReferences& References;

    /// Systems that load in one state, run in another and clean up in a third.
    EcsSystemPtr BoardRide;
    EcsSystemPtr PreparePerks;
    EcsSystemPtr RunScreen;
    EcsSystemPtr RunOverScreen;
    EcsSystemPtr ReviveScreen;
    EcsSystemPtr PauseScreen;

    template <class Service>
    [[nodiscard]] Service& Get() const {
        return Container.Get<Service>();
    }

    /// Whether runs count gameplay missions: either programme is switched on when the systems are built.
    [[nodiscard]] static bool MissionsEnabled();

    void MakeSharedSystems();
    void AddEarly(EcsSystemsBuilder& group) const;
    void AddLate(EcsSystemsBuilder& group) const;
    void AddNone(EcsSystemsBuilder& group) const;
    void AddHome(EcsSystemsBuilder& group) const;
    void AddHomeToRun(EcsSystemsBuilder& group) const;
    void AddRun(EcsSystemsBuilder& group) const;
    void AddRunOver(EcsSystemsBuilder& group) const;
    void AddTransition(EcsSystemsBuilder& group) const;
    void AddCleanup(EcsSystemsBuilder& group) const;
    /// The measurement of a test and the systems that end it, in the state that `Options.TestingState` names.
    void AddTestingEnd(EcsSystemsBuilder& group) const;
};

} // namespace kestrel::startup
