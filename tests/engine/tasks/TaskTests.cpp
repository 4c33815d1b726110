/*
 * Covers tasks, the scheduler that runs them turn by turn, and a semaphore to wait on. Small
 * coroutines wait on a task and then leave a trace or throw, so a test sees when a wait ended by
 * looking before and after a step of the game. Where a game ends inside a test, whatever its work
 * still writes to or is checked afterwards is declared ahead of the block that holds the
 * TestRuntime.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/base/Application.h"
#include "engine/base/FrameLoop.h"
#include "engine/tasks/AsyncSemaphore.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "support/TestRuntime.h"

namespace kestrel {
namespace {

using testing::ElementsAre;
using Trace = std::vector<std::string>;

// The trace is written through a pointer after the wait, so it must live for as long as the
// coroutine can still be resumed.
Task<> Note(Task<> wait, Trace* trace, std::string name) {
    co_await wait;
    trace->push_back(name);
}

Task<int> FailAfter(Task<> wait, std::string message) {
    co_await wait;
    throw InvalidOperationException(message);
}

class Owner : public std::enable_shared_from_this<Owner> {
public:
    // Reads a member after the wait, when the caller may have let go of the object, so the task
    // itself has to hold it.
    Task<std::string> NameAfter(Task<> wait) const {
        co_await wait;
        co_return _name;
    }

private:
    std::string _name = "a name too long for the small-string buffer";
};

TEST(Task, RunsEagerlyAndResumesEveryAwaiterInline) {
    TestRuntime game;
    Trace trace;
    EXPECT_TRUE(Note(CompletedTask(), &trace, "finished").Succeeded());

    const TaskCompletionSource<> source;
    Note(source.GetTask(), &trace, "first").Forget();
    Note(source.GetTask(), &trace, "second").Forget();
    // Runs both waiting notes before it returns, in the order in which they began to wait; no step
    // is needed.
    EXPECT_TRUE(source.TrySetResult());
    EXPECT_FALSE(source.TrySetCanceled());
    EXPECT_THAT(trace, ElementsAre("finished", "first", "second"));
}

TEST(Task, OnlyFailuresThatNobodyLookedAtAreLogged) {
    TestRuntime game;
    const CancellationSource cancellation;
    const Task<int> canceled = FailAfter(Delay(TimeSpan::FromSeconds(9), cancellation.Token()), "unreached");
    const Task<int> observed = FailAfter(Yield(), "observed");
    canceled.Forget();
    FailAfter(Yield(), "forgotten").Forget();
    (void)FailAfter(Yield(), "dropped");
    cancellation.Cancel();
    game.Step();

    EXPECT_TRUE(canceled.IsCanceled());
    EXPECT_THROW(observed.Result(), InvalidOperationException);
    // The cancelled task is not logged although it was forgotten, and the failure of "observed"
    // was looked at through Result().
    EXPECT_THAT(game.Errors(), ElementsAre(testing::HasSubstr("forgotten"), testing::HasSubstr("dropped")));
}

TEST(Task, KeepsItsOwnerAliveExactlyUntilItEnds) {
    TestRuntime game;
    auto owner = std::make_shared<Owner>();
    const std::weak_ptr<Owner> watched = owner;
    const Task<std::string> name = owner->NameAfter(NextFrame());
    owner.reset();
    EXPECT_FALSE(watched.expired());
    game.Step();
    EXPECT_THAT(name.Result(), testing::StartsWith("a name"));
    // The task is still held here: it is the end of the coroutine, not of its handle, that lets
    // the owner go.
    EXPECT_TRUE(watched.expired());
}

TEST(Task, TheEndOfTheGameFinishesQueuedWorkAndDestroysWaitersWithoutResumingThem) {
    Trace trace;
    std::weak_ptr<Owner> watched;
    bool saved = false;
    const TaskCompletionSource<> never;
    {
        TestRuntime game;
        const auto owner = std::make_shared<Owner>();
        watched = owner;
        Note(WhenAll(owner->NameAfter(never.GetTask()), Yield()), &trace, "all").Forget();
        Note(RunOnWorker([&saved] { saved = true; }), &trace, "worker").Forget();
    }
    // Finds nobody to resume, since the coroutines waiting on it were destroyed with the game. The
    // worker's job did finish, but the note awaiting it was not resumed either.
    never.TrySetResult();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(watched.expired());
    EXPECT_THAT(trace, testing::IsEmpty());
}

TEST(Task, WhenAllWaitsForEveryTaskThenFailsAsTheFirstInTheList) {
    TestRuntime game;
    const TaskCompletionSource<> late;
    // A failure goes before a cancellation, though that stands first in the list. Among failures
    // the place in the list counts and not the time: "second" does not wait for the late result,
    // yet "first" is reported.
    const Task<> all = WhenAll(CanceledTask(), FailAfter(late.GetTask(), "first"), FailAfter({}, "second"));
    const Task<int> any = WhenAny(late.GetTask(), FailAfter(Yield(), "third"));
    game.Step();
    // The index, from 0, of the task that ended first; that it failed does not make WhenAny fail.
    EXPECT_EQ(any.Result(), 1);
    EXPECT_FALSE(all.IsDone());
    late.TrySetResult();
    EXPECT_THAT([&] { all.Result(); }, testing::ThrowsMessage<InvalidOperationException>("first"));
    EXPECT_THAT(WhenAll(std::vector{TaskFromResult(1), TaskFromResult(2)}).Result(), ElementsAre(1, 2));
}

TEST(Task, WorkerAndForeignThreadResultsLandOnTheMainThreadInTheNextFrame) {
    TestRuntime game;
    Trace trace;
    const Task<bool> work = RunOnWorker([] { return IsMainThread(); });
    const TaskCompletionSource<> foreign;
    Note(foreign.GetTask(), &trace, "foreign").Forget();
    // Joined at once, so the result is surely set before the checks below, and the note still
    // waits for the main thread's next frame.
    std::thread([foreign] { foreign.TrySetResult(); }).join();
    EXPECT_FALSE(work.IsDone());
    EXPECT_THAT(trace, testing::IsEmpty());
    game.Step();
    EXPECT_FALSE(work.Result());
    EXPECT_THAT(trace, ElementsAre("foreign"));
}

TEST(Task, WorkOnAThreadOfItsOwnHoldsUpNeitherTheWorkerNorTheFramesAndQuittingEndsIt) {
    {
        // A deterministic game has it land on the next turn, however long it took.
        TestRuntime game;
        const Task<int> slow = RunOnThreadOfItsOwn([](const CancellationToken&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return 4;
        });
        game.Step();
        EXPECT_TRUE(slow.IsDone());
    }
    // The first waits until the game quits.
    std::atomic<bool> ended = false;
    Task<int> waiting;
    const auto began = std::chrono::steady_clock::now();
    {
        TestRuntime game;
        // A deterministic game would wait in its step for the job below, which ends only when the
        // game quits.
        PerGame<Application>().Deterministic = false;
        waiting = RunOnThreadOfItsOwn([&ended](const CancellationToken& quitting) {
            while (!quitting.IsCancellationRequested()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            ended = true;
            return 1;
        });
        const Task<int> saved = RunOnWorker([] { return 2; });
        EXPECT_TRUE(game.StepUntil([&] { return saved.IsDone(); }, 1'000'000));
        EXPECT_EQ(saved.Result(), 2) << "the worker's job landed while the other waited";
        EXPECT_FALSE(waiting.IsDone());
        const Task<int> quick = RunOnThreadOfItsOwn([](const CancellationToken&) { return IsMainThread() ? 0 : 3; });
        EXPECT_TRUE(game.StepUntil([&] { return quick.IsDone(); }, 1'000'000));
        EXPECT_EQ(quick.Result(), 3);
    }
    EXPECT_TRUE(ended) << "quitting cancelled it and waited for it";
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
}

TEST(Task, RealDelaysAndDeadlinesRunWhileTheGameIsPaused) {
    TestRuntime game;
    PerGame<FrameTime>().Scale = 0;
    const Task<> real = Delay(TimeSpan::FromSeconds(0.5));
    const Task<> scaled = DelayScaled(TimeSpan::FromSeconds(0.5));
    // The parent source goes out of scope with the lambda, yet its deadline must still reach the
    // linked source.
    const CancellationSource linked = [] {
        const CancellationSource parent;
        parent.CancelAfter(TimeSpan::FromSeconds(0.5));
        return CancellationSource::Linked({parent.Token()});
    }();
    // At 60 frames a second, 28 frames make 0.467 s, short of the half second, and the 4 after
    // them make it 0.533 s.
    game.Step(28);
    EXPECT_FALSE(real.IsDone() || linked.IsCancellationRequested());
    game.Step(4);
    EXPECT_TRUE(real.IsDone() && linked.IsCancellationRequested());
    EXPECT_FALSE(scaled.IsDone());
    PerGame<FrameTime>().Scale = 1;
    game.Step(32);
    EXPECT_TRUE(scaled.IsDone());
}

Task<> Chain(Trace* trace) {
    co_await Yield();
    trace->push_back("yielded");
    co_await RunOnWorker([] { return 1; });
    trace->push_back("worked");
    co_await Yield();
    trace->push_back("yielded again");
    co_await NextFrame();
    trace->push_back("next frame");
}

// Never ends by itself. It relies on the end of the game destroying it without resuming it, as the
// counter it points to may be gone by then.
Task<> Spin(int* spins) {
    while (true) {
        co_await Yield();
        ++*spins;
    }
}

TEST(Task, LongerTurnsEndAChainOfReadyWaitsInOneFrameAndStillWaitForFrames) {
    TestRuntime game;
    TaskScheduler& scheduler = PerGame<TaskScheduler>();
    Trace oneRound;
    Chain(&oneRound).Forget();
    game.Step();
    EXPECT_THAT(oneRound, ElementsAre("yielded"));

    scheduler.AllowLongerTurns(0.008);
    Trace longer;
    Chain(&longer).Forget();
    const Task<> scaled = DelayScaled(TimeSpan::FromSeconds(2.5 / 60));
    int spins = 0;
    Spin(&spins).Forget();
    game.Step();
    // Yields and the worker's result are served in further rounds of the same turn, while
    // NextFrame holds out for another frame.
    EXPECT_THAT(longer, ElementsAre("yielded", "worked", "yielded again"));
    EXPECT_EQ(spins, TaskScheduler::DeterministicRounds) << "a wait that is always ready ends the turn at its budget";
    game.Step();
    EXPECT_THAT(longer, ElementsAre("yielded", "worked", "yielded again", "next frame"));
    // Two frames have passed of the 2.5 that the delay asks for. Were time added in each round,
    // the first step would already have ended it.
    EXPECT_FALSE(scaled.IsDone()) << "each frame's time counts once, however many rounds its turn has";
    game.Step();
    EXPECT_TRUE(scaled.IsDone());
    scheduler.AllowLongerTurns(std::nullopt);
}

TEST(AsyncSemaphore, ACancelledWaiterTakesNoPlace) {
    TestRuntime game;
    AsyncSemaphore semaphore(1);
    const CancellationSource cancellation;
    auto permit = semaphore.Acquire().Result();
    const Task<> quitter = semaphore.Wait(cancellation.Token());
    const Task<> patient = semaphore.Wait();
    cancellation.Cancel();
    EXPECT_TRUE(quitter.IsCanceled());
    EXPECT_FALSE(patient.IsDone());
    permit.reset();
    // The freed place passes over the cancelled waiter, who stood first in the queue, and is not
    // lost on it.
    EXPECT_TRUE(patient.Succeeded());
    // Wait() hands out no permit as Acquire() does, so this place has to be given back by hand.
    semaphore.Release();
    EXPECT_EQ(semaphore.CurrentCount(), 1);
}

} // namespace
} // namespace kestrel
