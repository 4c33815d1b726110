#include "startup/bootstrap/Bootstrapper.h"

#include "engine/base/Clock.h"
#include "engine/base/Format.h"
#include "engine/base/Runtime.h"
#include "engine/base/WorkScope.h"

#include <list>

namespace kestrel::startup {

/// One run of one tree. Its coroutines keep it alive, and with it the nodes and the steps.
class Bootstrapper::Run : public std::enable_shared_from_this<Run> {
public:
    Run(Bootstrapper owner, BootstrapNode tree)
        : _owner(std::move(owner)),
          _analytics(_owner._analyticsLogEnabled),
          _tree(std::move(tree)),
          _root(_tree, nullptr) {}

    Task<> Execute(BootstrapContext context) {
        context.Token().ThrowIfCancellationRequested();
        _analytics.ReportBootstrapStarted(_tree.ID);
        const Task<> run = ExecuteNode(&_root, context, {});
        co_await run.Done();
        co_await Settled(context.Token());
        _analytics.ReportBootstrapEnd(_tree.ID, _root.Outcome.ElapsedWithoutUserInput);
        if (_owner._reporter) {
            Guarded("Exception while sending reporting:",
                    [&] { _owner._reporter->OnBootstrapReport(PrepareReport(_root)); });
        }
        run.Result();
    }

private:
    struct Node {
        Node(const BootstrapNode& plan, Node* parent) : Plan(plan), Parent(parent), Outcome{plan.ID, plan.Type} {
            Goal = plan.Type == BootstrapNode::Kind::Item ? plan.Contribution : 0;
            for (const BootstrapNode& child : plan.Stages) {
                Goal += Stages.emplace_back(child, this).Goal;
            }
        }

        [[nodiscard]] float NormalizedProgress() const {
            return Goal == 0 ? 0 : std::min(static_cast<float>(Current) / static_cast<float>(Goal), 1.0f);
        }

        const BootstrapNode& Plan;
        Node* Parent;
        BootstrapReport Outcome;
        std::list<Node> Stages;
        std::uint32_t Goal = 0;
        std::uint32_t Current = 0;
    };

    /// `before` is the time that the start-up has taken so far, waits for the player left out.
    Task<> ExecuteNode(Node* node, BootstrapContext context, TimeSpan before) {
        if (node->Plan.Type == BootstrapNode::Kind::Item) {
            co_return co_await ExecuteItem(node, context, before);
        }
        context.Token().ThrowIfCancellationRequested();
        const Stopwatch watch = Stopwatch::StartNew();
        const Task<> body = !Runtime::Current().IsMainThread()
                                ? TaskFromException(Exception("Bootstrapper must be executed on the main thread"))
                            : node->Outcome.IsParallel() ? ExecuteParallel(node, context, before)
                                                         : ExecuteSequential(node, context, before);
        co_await body.Done();
        node->Outcome.State = body.Succeeded() ? BootstrapState::Completed : BootstrapState::Failed;
        node->Outcome.Elapsed = watch.Elapsed();
        body.Result();
    }

    Task<> ExecuteSequential(Node* node, BootstrapContext context, TimeSpan before) {
        TimeSpan& own = node->Outcome.ElapsedWithoutUserInput;
        for (Node& child : node->Stages) {
            co_await ExecuteNode(&child, context, before + own);
            own += child.Outcome.ElapsedWithoutUserInput;
        }
    }

    Task<> ExecuteParallel(Node* node, BootstrapContext context, TimeSpan before) {
        const CancellationSource siblings = CancellationSource::Linked({context.Token()});
        Stopwatch working = Stopwatch::StartNew();
        std::vector<Task<>> pending;
        std::vector<const Node*> running;
        for (Node& child : node->Stages) {
            running.push_back(&child);
            pending.push_back(
                ExecuteNode(&child, context.WithCancellationToken(siblings.Token()), before + working.Elapsed()));
        }
        while (!pending.empty()) {
            if (std::ranges::all_of(running, [](const Node* child) { return child->Plan.WaitForUserInput; })) {
                working.Stop();
            }
            const int first = co_await WhenAny(pending);
            node->Outcome.ElapsedWithoutUserInput = working.Elapsed();
            if (const Task<> ended = pending[first]; !ended.Succeeded()) {
                siblings.Cancel();
                if (ended.IsCanceled()) {
                    throw OperationCanceledException("Task was cancelled");
                }
                ended.Result();
            }
            pending.erase(pending.begin() + first);
            running.erase(running.begin() + first);
        }
    }

    Task<> ExecuteItem(Node* item, BootstrapContext context, TimeSpan before) {
        const Stopwatch watch = Stopwatch::StartNew();
        std::exception_ptr failure;
        std::string reason;
        std::optional<TimeSpan> worked;
        Task<std::string> late = TaskFromResult(std::string());
        try {
            if (item->Plan.Optional) {
                const Optionally ended = co_await ExecuteOptional(item->Plan, context);
                reason = ended.Why;
                worked = ended.Worked;
                late = ended.Later;
            } else {
                const Task<> step = item->Plan.Step->Execute(context);
                co_await Yield();
                co_await step;
            }
        } catch (const OperationCanceledException&) {
            failure = std::current_exception();
            reason = "it was cancelled";
            _owner._logger.Warning("Executing of " + item->Plan.ID + " was cancelled");
        } catch (const std::exception& error) {
            failure = std::current_exception();
            reason = ExceptionText(error);
            _owner._logger.ErrorFormat("Error while executing item {0}, error was: {1}", item->Plan.ID, reason);
        } catch (...) {
            failure = std::current_exception();
            reason = "an exception of no known type";
            _owner._logger.ErrorFormat("Error while executing item {0}, error was: {1}", item->Plan.ID, reason);
        }
        // An optional item that was set aside has failed, but the start goes on as if it had done its part.
        for (Node* above = item->Parent; above && !failure; above = above->Parent) {
            above->Current += item->Goal;
        }
        TellWatcher(item, failure).Forget();

        BootstrapReport& outcome = item->Outcome;
        outcome.Elapsed = watch.Elapsed();
        outcome.ElapsedWithoutUserInput = item->Plan.WaitForUserInput ? TimeSpan() : worked.value_or(outcome.Elapsed);
        // The start goes on at once, and the item is reported once nothing more can set it aside.
        const Task<> reported =
            Report(item, failure != nullptr, reason, late, before + outcome.ElapsedWithoutUserInput);
        if (!reported.IsDone()) {
            _reporting.push_back(reported);
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
    }

    /// The one way an item's state reaches the report and analytics: Failed with why where it failed or was set aside,
    /// whether then or, for an optional item whose work went on after it ended, later.
    Task<> Report(Node* item, bool failed, std::string reason, Task<std::string> later, TimeSpan total) {
        if (reason.empty() && !failed) {
            reason = co_await later;
        }
        BootstrapReport& outcome = item->Outcome;
        outcome.State = failed || !reason.empty() ? BootstrapState::Failed : BootstrapState::Completed;
        outcome.Reason = reason;
        _analytics.ReportBootstrapStep(outcome, item->Plan.WaitForUserInput, item->Parent->Outcome, _tree.ID, total);
    }

    /// Waits until every item is reported, unless the whole start is cancelled.
    Task<> Settled(CancellationToken token) {
        const CancellationSource stop = CancellationSource::Linked({token});
        const Task<> gaveUp = WaitUntil([] { return false; }, stop.Token());
        co_await WhenAny(WhenAll(std::exchange(_reporting, {})), gaveUp);
        stop.Cancel();
    }

    /// How an optional item ended: why it was set aside (nothing when it was not), the time of its work, which leaves
    /// out its waits for the player, and why what it began and left running was set aside after it ended (nothing when
    /// that was kept).
    struct Optionally {
        std::string Why;
        TimeSpan Worked;
        Task<std::string> Later = TaskFromResult(std::string());
    };

    /// The one boundary of the optional items: whatever becomes of one ends it alone, in one line that names it and
    /// why, and what later steps wait for from it is completed. What it began ends with it: the step runs in a scope of
    /// its own, which the screens, wipes, downloads and writes that it begins join, and which is given up with it. Its
    /// deadline counts its work only, not the time that it waits for the player. Only the whole start's cancellation
    /// passes through.
    Task<Optionally> ExecuteOptional(const BootstrapNode& plan, BootstrapContext context) {
        const CancellationSource own = CancellationSource::Linked({context.Token()});
        const auto scope = std::make_shared<WorkScope>();
        const TaskCompletionSource<std::string> failed;
        // Heard a turn later: what failed may be in the middle of the step's code.
        scope->Failed = [failed](const std::string& why) {
            PostToMainThread([failed, why] { failed.TrySetResult(why); });
        };
        Task<> step;
        {
            const WorkScope::Entered entered(scope);
            try {
                step = KeepAlive(plan.Step, plan.Step->Execute(context.WithCancellationToken(own.Token())));
            } catch (...) {
                step = TaskFromException(std::current_exception());
            }
        }
        co_await Yield();
        // What the step began and left running keeps its token while the step has succeeded.
        const CancellationSource timer = CancellationSource::Linked({context.Token()});
        const TimeSpan deadline = plan.Deadline;
        const Task<> worked = WaitUntil([scope, deadline] { return scope->WorkTime() >= deadline; }, timer.Token());
        const int first = co_await WhenAny(step, worked, failed.GetTask());
        timer.Cancel();
        std::string why;
        if (context.Token().IsCancellationRequested()) {
            own.Cancel();
            scope->GiveUp();
            throw OperationCanceledException();
        }
        if (first == 1) {
            why = Format("it did not end within its deadline of {0} s of work", plan.Deadline.TotalSeconds());
        } else if (first == 2) {
            why = "what it began failed: " + failed.GetTask().Result();
        } else if (const std::exception_ptr error = step.Error()) {
            why = Describe(error);
        } else if (step.IsCanceled()) {
            why = "it was cancelled";
        }
        if (why.empty() && !plan.Signals.empty()) {
            co_return Optionally{
                {},
                scope->WorkTime(),
                AwaitSignals(plan.Signals, plan.ID, plan.Deadline, scope, failed.GetTask(), _owner._logger)};
        }
        if (why.empty() && scope->Keep()) {
            co_return Optionally{{}, scope->WorkTime()};
        }
        if (why.empty()) {
            why = "what it began failed: " + scope->Failure();
        }
        own.Cancel();
        scope->GiveUp();
        Settle(plan);
        LogSetAside(_owner._logger, plan.ID, why);
        co_return Optionally{why, scope->WorkTime()};
    }

    static void LogSetAside(const Log& logger, const std::string& id, const std::string& why) {
        logger.WarningFormat("Set aside the optional step {0}, and the start goes on without it: {1}", id, why);
    }

    /// What is still to come from an item that has ended gets until its deadline, counted again from now; it is then
    /// undone as the item would have been. Gives why it was set aside, or nothing when it was kept.
    static Task<std::string> AwaitSignals(std::vector<TaskCompletionSource<bool>> signals, std::string id,
                                          TimeSpan deadline, std::shared_ptr<WorkScope> scope, Task<std::string> failed,
                                          Log logger) {
        std::vector<Task<>> waits;
        for (const TaskCompletionSource<bool>& signal : signals) {
            waits.push_back(Ignoring(signal.GetTask()));
        }
        const CancellationSource stop;
        const int first = co_await WhenAny(WhenAll(std::move(waits)), Delay(deadline, stop.Token()), failed);
        stop.Cancel();
        if (first == 0 && scope->Keep()) {
            co_return std::string();
        }
        scope->GiveUp();
        for (const TaskCompletionSource<bool>& signal : signals) {
            signal.TrySetResult(false);
        }
        std::string why =
            first == 1 ? Format("what it began did not end within its deadline of {0} s", deadline.TotalSeconds())
                       : "what it began failed: " + scope->Failure();
        LogSetAside(logger, id, why);
        co_return why;
    }

    static void Settle(const BootstrapNode& plan) {
        for (const TaskCompletionSource<bool>& signal : plan.Signals) {
            signal.TrySetResult(false);
        }
    }

    static Task<> Ignoring(Task<bool> signal) { co_await signal.Done(); }

    /// An item that is set aside runs on with a cancelled token, and its step lives until it has ended.
    static Task<> KeepAlive(std::shared_ptr<IBootstrapExecutable> step, Task<> running) {
        co_await running;
        step.reset();
    }

    static std::string Describe(const std::exception_ptr& error) {
        try {
            std::rethrow_exception(error);
        } catch (const OperationCanceledException&) {
            return "it was cancelled";
        } catch (const std::exception& known) {
            return ExceptionText(known);
        } catch (...) {
            return "it threw an exception of no known type";
        }
    }

    Task<> TellWatcher(const Node* item, std::exception_ptr failure) {
        if (!_owner._watcher) {
            co_return;
        }
        co_await Yield();
        const Node& parent = *item->Parent;
        if (failure) {
            Guarded("Exception while reporting failure to watcher:",
                    [&] { _owner._watcher->OnBootstrapFailure({parent.Plan.ID, item->Plan.ID, failure}); });
        } else {
            Guarded("Exception while reporting progress to watcher:", [&] {
                _owner._watcher->OnBootstrapProgress(
                    {_root.NormalizedProgress(), parent.Plan.ID, parent.NormalizedProgress()});
            });
        }
    }

    void Guarded(std::string_view complaint, const std::function<void()>& action) const {
        try {
            action();
        } catch (const std::exception& error) {
            _owner._logger.Error(complaint);
            _owner._logger.Exception(error);
        }
    }

    static BootstrapReport PrepareReport(const Node& node) {
        BootstrapReport report = node.Outcome;
        for (const Node& child : node.Stages) {
            const BootstrapReport& inner = report.Stages.emplace_back(PrepareReport(child));
            report.ElapsedStages += inner.Elapsed;
            report.ElapsedItems += inner.Type == BootstrapNode::Kind::Item ? inner.Elapsed : inner.ElapsedItems;
        }
        return report;
    }

    Bootstrapper _owner;
    BootstrapAnalytics _analytics;
    /// The reports of items that have ended and may still be set aside.
    std::vector<Task<>> _reporting;
    BootstrapNode _tree;
    Node _root;
};

Task<> Bootstrapper::Execute(BootstrapNode tree, CancellationToken ct) const {
    if (tree.Type == BootstrapNode::Kind::Item) {
        throw ArgumentException("The root of a start-up is a sequence or a stage");
    }
    return std::make_shared<Run>(*this, std::move(tree))->Execute(BootstrapContext(_logger, std::move(ct)));
}

} // namespace kestrel::startup
