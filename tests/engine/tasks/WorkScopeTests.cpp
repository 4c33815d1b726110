#include <gmock/gmock.h>

#include "engine/base/WorkScope.h"
#include "engine/tasks/Task.h"
#include "support/TestRuntime.h"

namespace kestrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using Trace = std::vector<std::string>;

/// Begins a thing that it ends itself, then after its wait one that it leaves, as a screen that is loaded, and one on
/// the worker, as a file.
Task<> BeginAfter(Task<> wait, Trace* undone, std::vector<WorkScope::Undo>* left, std::string name) {
    {
        const WorkScope::Undo ended =
            WorkScope::OnGivenUp(WorkScope::Kind::Screen, [undone, name] { undone->push_back(name + " ended"); });
    }
    co_await wait;
    left->push_back(WorkScope::OnGivenUp(WorkScope::Kind::Screen, [undone, name] { undone->push_back(name); }));
    WorkScope::Undo file = co_await RunOnWorker([undone, name] {
        return WorkScope::OnGivenUp(WorkScope::Kind::File, [undone, name] { undone->push_back(name + " file"); });
    });
    left->push_back(std::move(file));
}

TEST(WorkScope, WhatTheWorkBeginsInEveryCoroutineAndJobOfItsIsUndoneYoungestFirst) {
    TestRuntime game;
    Trace undone;
    std::vector<WorkScope::Undo> left;
    const TaskCompletionSource<> later;
    const auto scope = std::make_shared<WorkScope>();
    Task<> work;
    {
        const WorkScope::Entered entered(scope);
        work = BeginAfter(NextFrame(), &undone, &left, "work");
    }
    // Outside the scope, even when what it waits for is ended by the work's code.
    const Task<> other = BeginAfter(later.GetTask(), &undone, &left, "other");
    EXPECT_EQ(WorkScope::Current(), nullptr);
    ASSERT_TRUE(game.StepUntil([&] { return work.IsDone(); }));
    {
        const WorkScope::Entered entered(scope);
        later.TrySetResult();
    }
    ASSERT_TRUE(game.StepUntil([&] { return other.IsDone(); }));

    scope->GiveUp();
    EXPECT_THAT(undone, ElementsAre("work file", "work")) << "what ended by itself is not undone";
    undone.clear();
    {
        const WorkScope::Entered entered(scope);
        const WorkScope::Undo late = WorkScope::OnGivenUp(WorkScope::Kind::Wipe, [&] { undone.push_back("late"); });
    }
    EXPECT_THAT(undone, ElementsAre("late")) << "what is begun once the work was given up ends at once";
}

TEST(WorkScope, AKeptScopeUndoesNothingAndThePlayersTimeIsNoWork) {
    TestRuntime game;
    const auto scope = std::make_shared<WorkScope>();
    Trace undone;
    std::vector<WorkScope::Kind> begun;
    scope->Begun = [&](WorkScope::Kind kind) { begun.push_back(kind); };
    const WorkScope::Entered entered(scope);
    const WorkScope::Undo screen = WorkScope::OnGivenUp(WorkScope::Kind::Screen, [&] { undone.push_back("screen"); });
    game.Step(60);
    {
        const WorkScope::PlayerWait asked;
        EXPECT_TRUE(scope->WaitsForPlayer());
        game.Step(600);
    }
    game.Step(30);
    EXPECT_NEAR(scope->WorkTime().TotalSeconds(), 1.5, 0.05);
    EXPECT_THAT(begun, ElementsAre(WorkScope::Kind::Screen, WorkScope::Kind::PlayerWait));
    EXPECT_TRUE(scope->Keep());
    scope->GiveUp();
    EXPECT_THAT(undone, IsEmpty());
    scope->Fail("too late");
    EXPECT_EQ(scope->Failure(), "") << "a kept scope has nothing more to fail";

    // What the work began may fail once the work has ended, before it is kept: then it cannot be.
    const auto failing = std::make_shared<WorkScope>();
    failing->Fail("a write failed");
    failing->Fail("and another");
    EXPECT_FALSE(failing->Keep());
    EXPECT_EQ(failing->Failure(), "a write failed");
    EXPECT_FALSE(WorkScope::OnGivenUp(WorkScope::Kind::Screen, [&] { undone.push_back("after"); }).Registered());
    EXPECT_THAT(undone, IsEmpty());
}

} // namespace
} // namespace kestrel
