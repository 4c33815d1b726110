/*
 * Runs start-up trees of stages and items frame by frame and checks their order, timing, failures
 * and final report. Step, Asking and Signalling stand in for real work of a known length in
 * frames, and Run executes a tree until its task is done. Observer collects the progress, the
 * failures and the latest report for the test to read. The expected times count 60 frames as one
 * second.
 */
#include "engine/base/Clock.h"
#include "engine/base/WorkScope.h"
#include "startup/bootstrap/Bootstrapper.h"
#include "support/TestRuntime.h"

#include <gmock/gmock.h>

namespace kestrel::startup {
namespace {

/// Takes some frames, and then fails if it is to.
struct Step : IBootstrapExecutable {
    // `token` is an optional place to put the context's token, through which a test can see the
    // cancellation from outside.
    Step(int frames, bool fails = false, CancellationToken* token = nullptr)
        : Frames(frames), Fails(fails), Token(token) {}
    int Frames;
    bool Fails;
    CancellationToken* Token;

    Task<> Execute(BootstrapContext context) override {
        if (Token) {
            *Token = context.Token();
        }
        // Waits without the token, so a cancelled Step still runs all its frames; the failure test
        // needs this for its slow item. The count is used up here, so one Step serves for one run.
        while (Frames-- > 0) {
            co_await NextFrame();
        }
        if (Fails) {
            throw IOException("broken");
        }
    }
};

/// Begins a thing that must end with it, as a question on the screen, waits for the player's answer, and then works.
struct Asking : IBootstrapExecutable {
    Asking(int askFrames, int workFrames, std::vector<std::string>* undone)
        : AskFrames(askFrames), WorkFrames(workFrames), Undone(undone) {}
    int AskFrames;
    int WorkFrames;
    std::vector<std::string>* Undone;
    // Kept as a member so that the undo outlasts Execute and stays with the item.
    WorkScope::Undo Question;

    Task<> Execute(BootstrapContext context) override {
        // The callback runs when the scope is given up. An item that ends normally adds nothing to
        // the list.
        Question = WorkScope::OnGivenUp(WorkScope::Kind::Screen, [undone = Undone] { undone->push_back("question"); });
        {
            // While this object lives, the time counts as the player's. The block ends before the
            // work loop, so the work does count against a deadline.
            const WorkScope::PlayerWait asked;
            for (int frame = 0; frame < AskFrames; ++frame) {
                co_await NextFrame(context.Token());
            }
        }
        for (int frame = 0; frame < WorkFrames; ++frame) {
            co_await NextFrame(context.Token());
        }
    }
};

/// Ends at once, and leaves running what sends its signal some frames later, or what fails then.
struct Signalling : IBootstrapExecutable {
    Signalling(TaskCompletionSource<bool> signal, int frames, bool fails)
        : Signal(std::move(signal)), Frames(frames), Fails(fails) {}
    // Copies of a completion source share one state, so the test's own copy, given to Optional, is
    // completed by this one.
    TaskCompletionSource<bool> Signal;
    int Frames;
    bool Fails;

    Task<> Execute(BootstrapContext) override {
        // The scope is fetched here, while the item is still running, and handed over, because the
        // task goes on after Execute has returned.
        LeftRunning(Signal, Frames, Fails, WorkScope::Current()).Forget();
        co_return;
    }

    // Static and with its parameters by value, so the coroutine owns all it uses and does not
    // depend on the item still existing.
    static Task<> LeftRunning(TaskCompletionSource<bool> signal, int frames, bool fails,
                              std::shared_ptr<WorkScope> scope) {
        while (frames-- > 0) {
            co_await NextFrame();
        }
        if (fails) {
            // Nothing awaits this forgotten task, so the failure is told to the scope and not
            // thrown.
            scope->Fail("its write broke");
        } else {
            signal.TrySetResult(true);
        }
    }
};

struct Observer : IBootstrapWatcher, IBootstrapReporter {
    std::vector<float> Progress;
    std::vector<std::string> Failures;
    // Each report replaces the one before, while progress and failures pile up over all runs of a
    // test.
    BootstrapReport Report;

    void OnBootstrapProgress(const BootstrapProgress& progress) override { Progress.push_back(progress.TotalProgress); }
    void OnBootstrapFailure(const BootstrapFailure& failure) override {
        Failures.push_back(failure.StageID + "/" + failure.ItemID);
    }
    void OnBootstrapReport(const BootstrapReport& report) override { Report = report; }
};

struct BootstrapperTest : testing::Test {
    TestRuntime Game;
    std::shared_ptr<Observer> Seen = std::make_shared<Observer>();

    Task<> Run(BootstrapNode tree) {
        Clock::Current().FollowFrames(DateTime(2026, 1, 1));
        // The Bootstrapper is a temporary that is gone after this line, while its task runs on
        // through the frames stepped below.
        const Task<> run = Bootstrapper(Log::Null, Seen, Seen, false).Execute(std::move(tree), {});
        EXPECT_TRUE(Game.StepUntil([&] { return run.IsDone(); }));
        // Returned finished but unread. The caller's Result() is what throws the failure of a run,
        // so a test that expects one can catch it there.
        return run;
    }
};

} // namespace

TEST_F(BootstrapperTest, StagesOverlapAndThePlayersTimeIsLeftOut) {
    // The root has four children, each worth a quarter of the progress, the empty stage included.
    // In "both" the items overlap: 30 and 60 frames make 1 s of stage time but 1.5 s of item time.
    // The whole is 60 + 120 + 6 frames, 3.1 s, or 1.1 s without the 2 s that belong to the player.
    Run(Sequentially("ROOT", {Concurrently("both", {Item<Step>("a", 30), Item<Step>("b", 60)}),
                              Concurrently("empty", {}), ItemWithInteraction<Step>("ask", 120), Item<Step>("c", 6)}))
        .Result();
    // One more frame, since the last progress may arrive after the run itself is done.
    Game.Step();
    EXPECT_THAT(Seen->Progress, testing::ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_NEAR(Seen->Report.Stages[0].Elapsed.TotalSeconds(), 1, 0.05);
    EXPECT_NEAR(Seen->Report.Stages[0].ElapsedItems.TotalSeconds(), 1.5, 0.05);
    EXPECT_NEAR(Seen->Report.Elapsed.TotalSeconds(), 3.1, 0.1);
    EXPECT_NEAR(Seen->Report.ElapsedWithoutUserInput.TotalSeconds(), 1.1, 0.1);
}

TEST_F(BootstrapperTest, AFailureCancelsItsSiblingsWithoutWaitingAndSkipsTheRest) {
    CancellationToken slowToken;
    const Task<> run = Run(Sequentially(
        "ROOT", {Item<Step>("first", 0),
                 Concurrently("stage", {Item<Step>("slow", 100, false, &slowToken), Item<Step>("bad", 2, true)}),
                 Item<Step>("never", 0)}));
    EXPECT_THROW(run.Result(), IOException);
    EXPECT_TRUE(slowToken.IsCancellationRequested());
    const std::vector<BootstrapReport>& stages = Seen->Report.Stages;
    EXPECT_EQ(stages[0].State, BootstrapState::Completed);
    EXPECT_EQ(stages[1].State, BootstrapState::Failed);
    // The slow item is still running when the report is made, so it stands as pending; the run did
    // not wait for it.
    EXPECT_EQ(stages[1].Stages[0].State, BootstrapState::Pending);
    EXPECT_EQ(stages[2].State, BootstrapState::Pending);

    // The slow step outlives the run, and still reports.
    Game.Step(110);
    EXPECT_THAT(Seen->Failures, testing::ElementsAre("stage/bad"));
    // "first" is a third of the tree. The slow step, ending late, adds half of the second third:
    // 1/3 + 1/6 = 0.5. The failed item and the skipped one add nothing.
    EXPECT_EQ(Seen->Progress.back(), 0.5f);
}

TEST_F(BootstrapperTest, AnOptionalItemSetAsideIsUndoneReportedFailedWithWhyAndTheStartGoesOn) {
    std::vector<std::string> undone;
    // "slow" has 600 frames of work, 10 s against a deadline of 1 s, so it is set aside after
    // about one second. "quick" has none and ends by itself.
    Run(Sequentially("ROOT", {Optional(Item<Asking>("slow", 0, 600, &undone), TimeSpan::FromSeconds(1)),
                              Optional(Item<Asking>("quick", 0, 0, &undone), TimeSpan::FromSeconds(1)),
                              Item<Step>("after", 0)}))
        .Result();
    const std::vector<BootstrapReport>& items = Seen->Report.Stages;
    EXPECT_EQ(items[0].State, BootstrapState::Failed);
    EXPECT_THAT(items[0].Reason, testing::HasSubstr("deadline of 1 s"));
    EXPECT_NEAR(items[0].Elapsed.TotalSeconds(), 1, 0.1);
    EXPECT_EQ(items[1].State, BootstrapState::Completed);
    EXPECT_EQ(items[2].State, BootstrapState::Completed);
    EXPECT_THAT(undone, testing::ElementsAre("question")) << "only what the item set aside began is undone";
    Game.Step();
    EXPECT_EQ(Seen->Progress.back(), 1.0f);
    // An optional item that fails shows in the report but is not announced as a failure, and
    // progress still reaches the end.
    EXPECT_THAT(Seen->Failures, testing::IsEmpty());
}

TEST_F(BootstrapperTest, AnOptionalItemsDeadlineCountsItsWorkAndNotThePlayersAnswer) {
    std::vector<std::string> undone;
    // 300 frames of asking and 30 of work make 5.5 s, far over the deadline of 1 s, but just 0.5 s
    // of that is the item's own work.
    Run(Sequentially("ROOT", {Optional(Item<Asking>("ask", 300, 30, &undone), TimeSpan::FromSeconds(1))})).Result();
    EXPECT_EQ(Seen->Report.Stages[0].State, BootstrapState::Completed);
    EXPECT_NEAR(Seen->Report.Stages[0].Elapsed.TotalSeconds(), 5.5, 0.1);
    EXPECT_NEAR(Seen->Report.Stages[0].ElapsedWithoutUserInput.TotalSeconds(), 0.5, 0.1);
    EXPECT_THAT(undone, testing::IsEmpty());
}

TEST_F(BootstrapperTest, AnOptionalItemSetAsideAfterItEndedIsReportedFailedWithWhy) {
    const struct {
        std::string_view Name;
        int Frames;
        bool Fails;
        BootstrapState State;
        std::string_view Reason;
    } cases[] = {
        {"its signal in time", 30, false, BootstrapState::Completed, ""},
        {"its signal late", 120, false, BootstrapState::Failed, "what it began did not end within its deadline of 1 s"},
        {"what it began fails", 30, true, BootstrapState::Failed, "what it began failed: its write broke"},
    };
    // The item itself ends at once in every case; what varies is the task it leaves running. 30
    // frames is half the deadline, 120 is twice it.
    for (const auto& [name, frames, fails, state, reason] : cases) {
        const TaskCompletionSource<bool> signal;
        Run(Sequentially("ROOT", {Optional(Item<Signalling>("update", signal, frames, fails), TimeSpan::FromSeconds(1),
                                           {signal}),
                                  Item<Step>("after", 0)}))
            .Result();
        // No frame is stepped between the end of the run and these reads, so the outcome of the
        // signal must be in the report by the time the run is done.
        const BootstrapReport& update = Seen->Report.Stages[0];
        EXPECT_EQ(update.State, state) << name;
        EXPECT_EQ(update.Reason, reason) << name;
        EXPECT_EQ(Seen->Report.Stages[1].State, BootstrapState::Completed) << name;
        EXPECT_LT(Seen->Report.Stages[1].Elapsed.TotalSeconds(), 0.1) << name << ": the start went on at once";
    }
}

TEST(BootstrapContext, ValuesAreSharedAndTyped) {
    const BootstrapContext root(Log::Null, {});
    // The value is set through a derived context that is gone at the end of the line, and is then
    // read from the root: both share one store. The type must match exactly, so an int is not
    // found as a long.
    root.WithCancellationToken({}).Set("n", 1);
    EXPECT_EQ(root.Get<int>("n"), 1);
    EXPECT_FALSE(root.Has<long>("n"));
    EXPECT_THROW((void)root.Get<long>("n"), KeyNotFoundException);
    EXPECT_THROW((void)root.Get<int>("other"), KeyNotFoundException);
}

} // namespace kestrel::startup
