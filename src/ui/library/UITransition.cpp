#include "ui/library/UITransition.h"

#include "engine/base/WorkScope.h"
#include "ui/library/UIView.h"

namespace kestrel::ui {

UITransition::UITransition(Log logger, UIViewHandle view, UIScreenReference reference)
    : _logger(std::move(logger)), _view(std::move(view)), _reference(std::move(reference)) {}

UITransition::UITransition(Log logger, UIViewHandle view, Ref<UIScreen> screenTemplate)
    : _logger(std::move(logger)), _view(std::move(view)), _template(std::move(screenTemplate)) {}

void UITransition::WipeIn() {
    LogFailureOf(WipeInAsync(), "WipeIn").Forget();
}

void UITransition::WipeOut() {
    LogFailureOf(WipeOutAsync(), "WipeOut").Forget();
}

Task<> UITransition::Wipe(TransitionState during, TransitionState after) {
    // Wipes that start during the load share it. Where the screen cannot be loaded, the wipes still keep their order,
    // with nothing to see.
    if (!_screen.IsValid() || (_screen.IsDone() && !_screen.Succeeded())) {
        // The screen is the transition's, kept for every later wipe, whatever work first asked for one.
        const WorkScope::Entered outside(nullptr);
        _screen = Create();
    }
    // Work that covers the screen and is then given up lifts the cover with it; a wipe out ends that.
    if (during == TransitionState::WipingIn) {
        _liftWhenGivenUp =
            std::make_shared<WorkScope::Undo>(WorkScope::OnGivenUp(WorkScope::Kind::Wipe, [weak = weak_from_this()] {
                if (const std::shared_ptr<UITransition> self = weak.lock()) {
                    self->WipeOut();
                }
            }));
    } else {
        _liftWhenGivenUp.reset();
    }
    co_await _screen;

    if (_state == during) {
        co_await _pending;
    } else if (_state != after) {
        _pending = Begin(during == TransitionState::WipingIn);
        _state = during;
        co_await _pending;
        _state = after;
    }
}

Task<Ref<UIScreen>> UITransition::Create() const {
    if (_reference) {
        co_return co_await UIViews::Get(_view).TryLoad<UIScreen>(_reference);
    }
    if (!_template) {
        throw InvalidOperationException("Expected either reference or prefab");
    }
    co_return UIViews::Get(_view).Load(_template);
}

Task<bool> UITransition::Begin(bool wipeIn) {
    const Ref<UIScreen> screen = _screen.Result();
    if (!screen) {
        return TaskFromResult(true);
    }
    if (auto* animated = dynamic_cast<ITransitionScreen*>(screen.Get())) {
        return wipeIn ? animated->BeginWipeIn() : animated->BeginWipeOut();
    }
    screen->SetActive(wipeIn);
    return TaskFromResult(true);
}

Task<> UITransition::LogFailureOf(Task<> wipe, std::string name) {
    try {
        co_await wipe;
    } catch (const std::exception& error) {
        _logger.Warning("UITransition: Error while doing " + name, error);
    }
}

} // namespace kestrel::ui
