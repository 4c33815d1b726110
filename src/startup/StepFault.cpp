#include "startup/StepFault.h"

#include "engine/base/Strings.h"
#include "engine/base/WorkScope.h"
#include "engine/http/HttpClient.h"
#include "ui/library/UIView.h"
#include "ui/screens/ScreenDialogue.h"

#include <cstdlib>

namespace kestrel::startup {
namespace {

/// What a throw of no std::exception looks like.
struct ForeignFault {
    int Code = 52;
};

StepFault FaultNamed(std::string_view name) {
    constexpr std::pair<std::string_view, StepFault> names[] = {
        {"throw", StepFault::Throw},
        {"throw-unknown", StepFault::ThrowUnknown},
        {"hang", StepFault::Hang},
        {"garbage", StepFault::Garbage},
        {"after-question", StepFault::AfterQuestion},
        {"after-download", StepFault::AfterDownload},
        {"while-writing", StepFault::WhileWriting},
        {"unanswered", StepFault::Unanswered},
    };
    for (const auto& [known, fault] : names) {
        if (name == known) {
            return fault;
        }
    }
    return StepFault::None;
}

/// The step lives until its task has ended, whoever waits for that task.
Task<> Holding(std::shared_ptr<IBootstrapExecutable> step, Task<> running) {
    co_await running.Done();
    step.reset();
    running.Result();
}

/// As the player's tap on the question that is shown.
void AnswerTheQuestionShown() {
    for (const Ref<ui::UIScreen>& screen : ui::UIViews::ShownScreens()) {
        if (auto* question = dynamic_cast<ui::ScreenDialogue*>(screen.Get())) {
            question->OnContinue();
            return;
        }
    }
}

class FaultedStep final : public IBootstrapExecutable {
public:
    FaultedStep(StepFault fault, TimeSpan deadline, std::shared_ptr<IBootstrapExecutable> step)
        : _fault(fault), _deadline(deadline), _step(std::move(step)) {}

    Task<> Execute(BootstrapContext context) override {
        switch (_fault) {
        case StepFault::Throw:
        case StepFault::ThrowUnknown:
            return FailAtFirstWait(std::move(context));
        case StepFault::Hang:
            return Hang(std::move(context));
        case StepFault::Garbage:
            return Garbled(std::move(context));
        default:
            return FailInTheMiddle(std::move(context));
        }
    }

private:
    /// As a step that fails at its first wait: it has set up what it sets up before one, and no more.
    Task<> FailAtFirstWait(BootstrapContext context) {
        const CancellationSource own = CancellationSource::Linked({context.Token()});
        Holding(_step, _step->Execute(context.WithCancellationToken(own.Token()))).Forget();
        own.Cancel();
        if (_fault == StepFault::ThrowUnknown) {
            throw ForeignFault{};
        }
        throw std::runtime_error("a fault planted by KESTREL_FAULT");
        co_return;
    }

    Task<> Hang(BootstrapContext context) {
        Holding(_step, _step->Execute(context)).Forget();
        co_await WaitUntil([] { return false; }, context.Token());
    }

    Task<> Garbled(BootstrapContext context) {
        HttpClient& http = PerGame<HttpClient>();
        http.SetGarbling(true);
        const Task<> step = WithCancellation(Holding(_step, _step->Execute(context)), context.Token());
        co_await step.Done();
        http.SetGarbling(false);
        co_await step;
    }

    /// Waits for the moment of the step's work that the fault names, which is told from the scope that the boundary
    /// runs the step in, and fails the step there.
    Task<> FailInTheMiddle(BootstrapContext context) {
        const std::shared_ptr<WorkScope> scope = WorkScope::Current();
        const WorkScope::Kind moment = _fault == StepFault::AfterDownload  ? WorkScope::Kind::Download
                                       : _fault == StepFault::WhileWriting ? WorkScope::Kind::File
                                                                           : WorkScope::Kind::PlayerWait;
        const TaskCompletionSource<> reached;
        auto first = std::make_shared<std::atomic<bool>>(true);
        if (scope) {
            const std::weak_ptr<WorkScope> weak = scope;
            scope->Begun = [moment, first, reached, weak, fault = _fault](WorkScope::Kind begun) {
                if (begun != moment || !first->exchange(false)) {
                    return;
                }
                // Told inside the call that began it, perhaps on the worker: the step hears of it a turn later.
                PostToMainThread([reached] { reached.TrySetResult(); });
                if (fault == StepFault::WhileWriting) {
                    // The write may come after the step's own end, from what it left running: the scope fails at
                    // once, so that it cannot be kept with the buffer left.
                    if (const std::shared_ptr<WorkScope> failing = weak.lock()) {
                        failing->Fail("a fault planted by KESTREL_FAULT while it writes");
                    }
                    throw std::runtime_error("a fault planted by KESTREL_FAULT while it writes");
                }
            };
        }
        const Task<> step = Holding(_step, _step->Execute(context));
        // A step may end in the turn in which it got there, before it hears of it: it has met its fault all the same.
        if (co_await WhenAny(step, reached.GetTask()) == 0 && first->load()) {
            co_await step;
            co_return;
        }
        if (_fault == StepFault::Unanswered) {
            co_await Delay(_deadline + _deadline, context.Token());
            AnswerTheQuestionShown();
            co_await step;
            co_return;
        }
        throw std::runtime_error(
            _fault == StepFault::AfterQuestion   ? "a fault planted by KESTREL_FAULT after its question"
            : _fault == StepFault::AfterDownload ? "a fault planted by KESTREL_FAULT after its download began"
                                                 : "a fault planted by KESTREL_FAULT while it writes");
    }

    StepFault _fault;
    TimeSpan _deadline;
    std::shared_ptr<IBootstrapExecutable> _step;
};

} // namespace

StepFault PlantedFault(std::string_view id) {
    const char* switched = std::getenv("KESTREL_FAULT");
    if (!switched) {
        return StepFault::None;
    }
    for (const std::string& entry : Strings::Split(switched, ',')) {
        const std::size_t colon = entry.rfind(':');
        if (colon != std::string::npos && std::string_view(entry).substr(0, colon) == id) {
            return FaultNamed(std::string_view(entry).substr(colon + 1));
        }
    }
    return StepFault::None;
}

std::shared_ptr<IBootstrapExecutable> WithPlantedFault(std::string_view id, TimeSpan deadline,
                                                       std::shared_ptr<IBootstrapExecutable> step) {
    const StepFault fault = PlantedFault(id);
    if (fault == StepFault::None) {
        return step;
    }
    return std::make_shared<FaultedStep>(fault, deadline, std::move(step));
}

} // namespace kestrel::startup
