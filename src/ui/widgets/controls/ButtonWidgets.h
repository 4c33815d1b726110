#pragma once

#include "engine/canvas/controls/Controls.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/Task.h"

namespace kestrel::ui {

/// Makes the calls that the template wires to a state whenever that state is entered.
class UIButtonState final : public Component {
public:
    enum class State { None, Active, ActiveError, Hidden };
    BOOST_DESCRIBE_NESTED_ENUM(State, None, Active, ActiveError, Hidden)

    struct StateAcion {
        WiredCalls _event;
        State _state = State::None;
        KESTREL_FIELDS(_event, _state)
    };

    void ChageState(State changeTo);

    KESTREL_FIELDS(_stateActions, _currentState)

private:
    std::vector<StateAcion> _stateActions;
    State _currentState = State::None;
};

using UIAsyncListener = std::function<Task<>(CancellationToken)>;

class UIAsyncClickHandler {
public:
    void AddListener(UIAsyncListener listener) { _listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { _listeners.clear(); }
    /// One listener after another; the first failure ends it.
    Task<> Invoke(CancellationToken token) const;

private:
    std::vector<UIAsyncListener> _listeners;
};

/// Keeps the button on its object out of use until the listeners of a click have finished.
class UIAsyncButton final : public Component {
public:
    UIAsyncClickHandler onClick;

    void OnEnable() override;
    void OnDisable() override;

    KESTREL_FIELDS(_calls)

private:
    Task<> HandleClick(Ref<Button> button, CancellationToken token);

    std::optional<CancellationSource> _source;
    WiredCalls _calls;
};

/// Keeps the flag "Toggled" of the animator on its object equal to the toggle beside it.
class SlideToggleWidget final : public Component {
public:
    void OnEnable() override;
    void OnDisable() override { _changes.Reset(); }

private:
    Subscription _changes;
};

} // namespace kestrel::ui
