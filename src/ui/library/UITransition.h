#pragma once

#include "core/logging/Log.h"
#include "engine/tasks/Task.h"
#include "ui/library/UIScreen.h"
#include "ui/library/UIViewHandle.h"

namespace kestrel::ui {

/// Covers the whole screen while something changes behind it. Its screen is loaded at the first wipe and then kept; a
/// screen that cannot be loaded is one line, and the wipes go on without anything to see. Work that wipes in and is
/// then given up wipes out with it (see WorkScope).
class UITransition : public std::enable_shared_from_this<UITransition> {
public:
    enum class TransitionState { Hidden, WipingIn, Shown, WipingOut };

    /// A screen that animates its wipes; one without this is just shown and hidden.
    class ITransitionScreen {
    public:
        virtual ~ITransitionScreen() = default;

        /// The result is false when another wipe took over.
        virtual Task<bool> BeginWipeIn() = 0;
        virtual Task<bool> BeginWipeOut() = 0;
    };

    UITransition(Log logger, UIViewHandle view, UIScreenReference reference);
    UITransition(Log logger, UIViewHandle view, Ref<UIScreen> screenTemplate);

    [[nodiscard]] TransitionState State() const { return _state; }

    /// A wipe that is under way is joined; the opposite one is cut short.
    Task<> WipeInAsync() { return Wipe(TransitionState::WipingIn, TransitionState::Shown); }
    Task<> WipeOutAsync() { return Wipe(TransitionState::WipingOut, TransitionState::Hidden); }
    /// Not awaited; a failure is logged.
    void WipeIn();
    void WipeOut();

private:
    Task<> Wipe(TransitionState during, TransitionState after);
    Task<Ref<UIScreen>> Create() const;
    Task<bool> Begin(bool wipeIn);
    Task<> LogFailureOf(Task<> wipe, std::string name);

    Log _logger;
    UIViewHandle _view;
    UIScreenReference _reference;
    Ref<UIScreen> _template;
    Task<Ref<UIScreen>> _screen;
    TransitionState _state = TransitionState::Hidden;
    Task<bool> _pending;
    /// Of the work that wiped in last, if it has not wiped out since.
    std::shared_ptr<void> _liftWhenGivenUp;
};

} // namespace kestrel::ui
