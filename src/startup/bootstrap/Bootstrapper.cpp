#include "startup/bootstrap/Bootstrapper.h"

#include "engine/base/Clock.h"
#include "engine/base/Runtime.h"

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
        try {
            const Task<> step = item->Plan.Step->Execute(context);
            co_await Yield();
            co_await step;
        } catch (const OperationCanceledException&) {
            failure = std::current_exception();
            _owner._logger.Warning("Executing of " + item->Plan.ID + " was cancelled");
        } catch (const std::exception& error) {
            failure = std::current_exception();
            _owner._logger.ErrorFormat("Error while executing item {0}, error was: {1}", item->Plan.ID,
                                       ExceptionText(error));
        }
        for (Node* above = item->Parent; above && !failure; above = above->Parent) {
            above->Current += item->Goal;
        }
        TellWatcher(item, failure).Forget();

        BootstrapReport& outcome = item->Outcome;
        outcome.State = failure ? BootstrapState::Failed : BootstrapState::Completed;
        outcome.Elapsed = watch.Elapsed();
        outcome.ElapsedWithoutUserInput = item->Plan.WaitForUserInput ? TimeSpan() : outcome.Elapsed;
        _analytics.ReportBootstrapStep(outcome, item->Plan.WaitForUserInput, item->Parent->Outcome, _tree.ID,
                                       before + outcome.ElapsedWithoutUserInput);
        if (failure) {
            std::rethrow_exception(failure);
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
