#pragma once

#include <chrono>
#include <condition_variable>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/base/Signal.h"
#include "engine/tasks/Cancellation.h"

namespace kestrel::engine {

/// Whether a deterministic game waits for a thread of its own (see TaskScheduler::RunOnThreadOfItsOwn).
enum class OwnThread { Waited, BesidePlay };

/// Holds one game's waiting coroutines and gives them a turn at the start of every frame: first the results of the
/// worker, then posted actions, then the timed and conditional waits, each in the order in which they were made.
/// In a deterministic game each round of a turn first waits for the worker, so that its results land on the same frame
/// in every run. Reached as PerGame<TaskScheduler>(). Game code uses the functions of Task.h.
class TaskScheduler {
public:
    /// The rounds that a deterministic turn may take while longer turns are allowed; it never reads a clock.
    static constexpr int DeterministicRounds = 64;

    TaskScheduler();
    ~TaskScheduler();

    /// One round, and while longer turns are allowed further rounds, for as long as the round before resumed
    /// anything and the turn has taken less than its budget (in a deterministic game, `DeterministicRounds`).
    void RunTurn();

    /// Lets each turn go on for up to this much time, so that a chain of waits that are each ready at once, as the
    /// steps of a start-up are, ends within one frame rather than taking one frame for each wait. A wait begun in one
    /// round is asked first in the next. Null goes back to one round a turn.
    void AllowLongerTurns(std::optional<double> seconds);

    /// Lets the worker finish what is queued, then destroys every waiting coroutine, youngest first. Nothing resumes
    /// afterwards.
    void Shutdown();

    void Post(std::function<void()> action);

    /// Calls the step once a turn until it answers true.
    void Poll(std::function<bool()> step);

    void QueueWork(std::function<void()> work, std::function<void()> done);

    /// Runs `work` on a thread of its own, then `done` on the main thread: for work that waits long on something
    /// outside the game, which must hold up neither the worker's jobs nor the frames. Its end lands on whichever turn
    /// follows it. A deterministic game waits for it as for the worker, but for no more than `OwnThreadWait` of wall
    /// time from its start, so that work that never ends stalls it once, and briefly; not at all for work beside play.
    /// Quitting cancels the token that `work` is given, and waits for it.
    void RunOnThreadOfItsOwn(std::function<void(const CancellationToken&)> work, std::function<void()> done,
                             OwnThread waited = OwnThread::Waited);
    static constexpr std::chrono::seconds OwnThreadWait{20};

    /// Takes charge of a suspended coroutine and gives back the call that resumes it, which is safe on any thread
    /// and does nothing once the game has ended.
    [[nodiscard]] std::function<void()> Park(std::coroutine_handle<> coroutine, std::uint64_t serial);

private:
    struct Job {
        std::function<void()> Work;
        std::function<void()> Done;
    };

    /// Outlives the scheduler for as long as another thread may still finish a task.
    struct Inbox {
        std::mutex Mutex;
        bool Closed = false;
        std::map<std::uint64_t, std::coroutine_handle<>> Parked;
        std::vector<std::function<void()>> Posted;
        std::vector<std::function<bool()>> NewPolls;

        void Resume(std::uint64_t serial);
        void Post(std::function<void()> action);
    };

    /// Whether it resumed or ran anything.
    bool RunRound();
    void WorkerLoop();
    std::vector<Job> TakeFinishedJobs();
    void StopWorker();

    const std::shared_ptr<Inbox> _inbox = std::make_shared<Inbox>();
    std::vector<std::function<bool()>> _polls;
    std::optional<double> _turnBudget;

    std::mutex _workMutex;
    std::condition_variable _workChanged;
    std::deque<Job> _queuedJobs; ///< The running job stays at the front until it is finished.
    std::vector<Job> _finishedJobs;
    bool _workerStops = false;
    std::thread _worker;
    CancellationSource _quitting;
    std::vector<std::thread> _ownThreads; ///< Guarded by `_workMutex`.
    /// Until when a deterministic game waits for each piece of work on a thread of its own that has not ended, by the
    /// work's number. Guarded by `_workMutex`.
    std::map<std::uint64_t, std::chrono::steady_clock::time_point> _ownRunning;
    std::uint64_t _ownStarted = 0;

    Subscription _onFrame;
};

/// The time that real delays and deadlines are measured on. It follows the frames in a deterministic game.
[[nodiscard]] double RealSeconds();

} // namespace kestrel::engine
