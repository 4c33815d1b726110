#pragma once

#include "core/ecs/EcsSystemsBuilder.h"
#include "core/ecs/SystemPhases.h"
#include "engine/base/Exception.h"
#include "engine/base/ScopeExit.h"

#include <map>

namespace kestrel::core {

template <class T>
class InvalidStateException : public Exception {
public:
    InvalidStateException(T id, const std::string& message) : Exception(message), ID(id) {}

    T ID;
};

KESTREL_EXCEPTION(NotReadyForStateChangeException, Exception);

/// One set of system groups per state. A switch destroys the old state's systems, waits for the new one's loads and
/// then initialises it; in between there is no state. Main thread only, and it must outlive a switch under way.
template <class T>
class SystemStateMachine {
public:
    SystemStateMachine(Log logger, std::map<T, EcsPhaseGroups> states)
        : _logger(std::move(logger)), _states(std::move(states)) {}

    /// The default value while no state is active.
    [[nodiscard]] T Current() const { return _current ? _current->first : T{}; }
    /// The default value while no switch is under way.
    [[nodiscard]] T Target() const { return _target ? _target->first : T{}; }

    /// Fails only through its task. A failed load leaves no state; a failed destroy hook leaves the old one.
    Task<> SwitchTo(T id) {
        const auto found = _states.find(id);
        if (found == _states.end()) {
            const std::string message = fmt::format("Cannot switch to undefined state: {}", id);
            _logger.Error(message);
            throw InvalidStateException<T>(id, message);
        }
        const State* next = &*found;
        if (_current == next) {
            _logger.Warning(fmt::format("Already in state: {}", id));
            co_return;
        }
        if (_target == next) {
            _logger.Info(fmt::format("Already in transition to state: {}", id));
            co_return;
        }
        if (_target != nullptr) {
            _logger.Error("Not ready for state change");
            throw NotReadyForStateChangeException("Not ready for state change");
        }

        _target = next;
        const ScopeExit ready([this] { _target = nullptr; });
        LeaveFor(id);
        if (const auto& group = next->second.InitSystems) {
            try {
                co_await EcsSystemsExtensions::Load(*group);
                group->Init();
            } catch (...) {
                _logger.Error("Error while loading loading systems");
                _logger.Exception(std::current_exception());
                throw;
            }
        }
        _current = next;
    }

    void Run() {
        if (_current && _current->second.RunSystems) {
            _current->second.RunSystems->Run();
        }
    }

    void Defocus(bool isPause) {
        if (_current && _current->second.DefocusSystems) {
            EcsSystemsExtensions::Refocus(*_current->second.DefocusSystems, isPause);
        }
    }

private:
    using State = std::pair<const T, EcsPhaseGroups>;

    void LeaveFor(T id) {
        if (_current == nullptr) {
            _logger.Info(fmt::format("Transition to {}", id));
            return;
        }
        _logger.Info(fmt::format("Transition from {} to {}", _current->first, id));
        if (const auto& group = _current->second.DestroySystems) {
            EcsSystemsExtensions::DestroyWithoutClear(*group);
        }
        _current = nullptr;
    }

    Log _logger;
    std::map<T, EcsPhaseGroups> _states;
    const State* _current = nullptr;
    const State* _target = nullptr;
};

} // namespace kestrel::core
